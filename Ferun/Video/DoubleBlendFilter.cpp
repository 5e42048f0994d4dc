#include "Ferun/Video/DoubleBlendFilter.h"

#include "Ferun/Video/FilterUniforms.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace ferun::video {

namespace {

// No vertex constants (one unused byte); the strengths of the second and third pictures.
struct DoubleBlendFilterUniforms {
    std::uint8_t unused = 0;
    float firstFactor;
    float secondFactor;
    static constexpr std::uint64_t getVertexUniformsSize() { return 1; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 8; }
};

} // namespace

DoubleBlendFilter::DoubleBlendFilter(Video& video, Texture* input, Texture* secondTexture, Texture* thirdTexture,
                                     Texture* output)
    : Filter(video, input, output), secondTexture(secondTexture), thirdTexture(thirdTexture)
{
    renderPass = createRenderPass(*output, true);
    framebuffer = createFramebuffer(*output, *renderPass);
    material = createMaterial({input, secondTexture, thirdTexture});
    pipeline = createPipeline(*renderPass, "Vertex/FXAA", "Fragment/DoubleScreenBlend", 3);
    uniformBufferPool = &video.getUniformBufferManager().getPool<DoubleBlendFilterUniforms>();
}

void DoubleBlendFilter::markUsed(CommandBuffer& commandBuffer)
{
    Filter::markUsed(commandBuffer);
    secondTexture->markUsed(commandBuffer);
    thirdTexture->markUsed(commandBuffer);
    material->markUsed(commandBuffer);
    buildPass(*renderPass, *framebuffer, *pipeline);
}

void DoubleBlendFilter::render(CommandBuffer& commandBuffer)
{
    beginPass(commandBuffer, *renderPass, *framebuffer, *pipeline);
    material->bind(commandBuffer);
    DoubleBlendFilterUniforms uniforms;
    uniforms.firstFactor = firstFactor;
    uniforms.secondFactor = secondFactor;
    bindUniforms(commandBuffer, *uniformBufferPool, uniforms);
    drawAndEndPass(commandBuffer, *renderPass);
}

} // namespace ferun::video
