#include "Ferun/Video/FXAAFilter.h"

#include "Ferun/Video/FilterUniforms.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace ferun::video {

namespace {

// No vertex constants (one unused byte); the size of one input texel (1 / width, 1 / height,
// 0, 1).
struct FXAAFilterUniforms {
    std::uint8_t unused = 0;
    float texelSize[4];
    static constexpr std::uint64_t getVertexUniformsSize() { return 1; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 16; }
};

} // namespace

FXAAFilter::FXAAFilter(Video& video, Texture* input, Texture* output, Texture* luminanceTexture)
    : Filter(video, input, output), luminanceTexture(luminanceTexture)
{
    luminanceRenderPass = createRenderPass(*luminanceTexture, true);
    luminanceFramebuffer = createFramebuffer(*luminanceTexture, *luminanceRenderPass);
    luminancePipeline = createPipeline(*luminanceRenderPass, "Vertex/FXAA", "Fragment/Luminance", 1);
    fxaaRenderPass = createRenderPass(*output, true);
    fxaaFramebuffer = createFramebuffer(*output, *fxaaRenderPass);
    fxaaPipeline = createPipeline(*fxaaRenderPass, "Vertex/FXAA", "Fragment/FXAA", 1);
    // The luminance rides in the alpha channel: blending would mix it into the colours.
    luminancePipeline->blending = false;
    fxaaPipeline->blending = false;
    uniformBufferPool = &video.getUniformBufferManager().getPool<FXAAFilterUniforms>();
}

void FXAAFilter::markUsed(CommandBuffer& commandBuffer)
{
    Filter::markUsed(commandBuffer);
    luminanceTexture->markUsed(commandBuffer);
    buildPass(*luminanceRenderPass, *luminanceFramebuffer, *luminancePipeline);
    buildPass(*fxaaRenderPass, *fxaaFramebuffer, *fxaaPipeline);
}

void FXAAFilter::render(CommandBuffer& commandBuffer)
{
    beginPass(commandBuffer, *luminanceRenderPass, *luminanceFramebuffer, *luminancePipeline);
    input->bind(commandBuffer);
    drawAndEndPass(commandBuffer, *luminanceRenderPass);

    beginPass(commandBuffer, *fxaaRenderPass, *fxaaFramebuffer, *fxaaPipeline);
    luminanceTexture->bind(commandBuffer);
    const ferun::core::Vector& size = input->getSize();
    FXAAFilterUniforms uniforms;
    uniforms.texelSize[0] = 1 / size.x;
    uniforms.texelSize[1] = 1 / size.y;
    uniforms.texelSize[2] = 0;
    uniforms.texelSize[3] = 1;
    bindUniforms(commandBuffer, *uniformBufferPool, uniforms);
    // The quad's buffers stay bound from the first pass.
    drawAndEndPass(commandBuffer, *fxaaRenderPass, false);
}

} // namespace ferun::video
