#include "Ferun/Video/BlurFilter.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Video/FilterUniforms.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace ferun::video {

namespace {

// The vertex stage's share of the picture and the fragment stage's step of one texel along
// the pass's direction.
struct BlurFilterUniforms {
    float scale;
    float texelStep;
    static constexpr std::uint64_t getVertexUniformsSize() { return 4; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 4; }
};

} // namespace

BlurFilter::BlurFilter(Video& video, Texture* input, Texture* output, Texture* scratchTexture)
    : Filter(video, input, output), scratchTexture(scratchTexture)
{
    horizontalBlurRenderPass = createRenderPass(*scratchTexture, true);
    horizontalBlurFramebuffer = createFramebuffer(*scratchTexture, *horizontalBlurRenderPass);
    horizontalBlurPipeline = createPipeline(*horizontalBlurRenderPass, "Vertex/Blur", "Fragment/HorizontalBlur5", 1);
    horizontalBlurFragmentShader = horizontalBlurPipeline->fragmentShader;
    verticalBlurRenderPass = createRenderPass(*output, true);
    verticalBlurFramebuffer = createFramebuffer(*output, *verticalBlurRenderPass);
    verticalBlurPipeline = createPipeline(*verticalBlurRenderPass, "Vertex/Blur", "Fragment/VerticalBlur5", 1);
    verticalBlurFragmentShader = verticalBlurPipeline->fragmentShader;
    uniformBufferPool = &video.getUniformBufferManager().getPool<BlurFilterUniforms>();
}

void BlurFilter::setHorizontalFragmentShader(Shader* shader)
{
    horizontalBlurPipeline->release();
    horizontalBlurPipeline->fragmentShader = horizontalBlurFragmentShader = shader;
}

void BlurFilter::setVerticalFragmentShader(Shader* shader)
{
    verticalBlurPipeline->release();
    verticalBlurPipeline->fragmentShader = verticalBlurFragmentShader = shader;
}

void BlurFilter::markUsed(CommandBuffer& commandBuffer)
{
    Filter::markUsed(commandBuffer);
    scratchTexture->markUsed(commandBuffer);
    buildPass(*horizontalBlurRenderPass, *horizontalBlurFramebuffer, *horizontalBlurPipeline);
    buildPass(*verticalBlurRenderPass, *verticalBlurFramebuffer, *verticalBlurPipeline);
}

void BlurFilter::render(CommandBuffer& commandBuffer)
{
    FERUN_ASSERT(horizontalBlurRenderPass);
    FERUN_ASSERT(verticalBlurRenderPass);
    const ferun::core::Vector& size = input->getSize();
    const Area area{ferun::core::Vector(scale * size.x, scale * size.y, 0, 1), ferun::core::Vector(0, 0, 0, 1)};

    beginPass(commandBuffer, *horizontalBlurRenderPass, *horizontalBlurFramebuffer, *horizontalBlurPipeline, &area);
    input->bind(commandBuffer);
    bindUniforms(commandBuffer, *uniformBufferPool, BlurFilterUniforms{scale, 1 / size.x});
    drawAndEndPass(commandBuffer, *horizontalBlurRenderPass);

    // The step down the columns is the input's, whatever the scratch texture's height.
    beginPass(commandBuffer, *verticalBlurRenderPass, *verticalBlurFramebuffer, *verticalBlurPipeline, &area);
    scratchTexture->bind(commandBuffer);
    bindUniforms(commandBuffer, *uniformBufferPool, BlurFilterUniforms{scale, 1 / size.y});
    drawAndEndPass(commandBuffer, *verticalBlurRenderPass);
}

} // namespace ferun::video
