#include "Ferun/Video/DepthOfFieldFilter.h"

#include "Ferun/Video/BlurFilter.h"
#include "Ferun/Video/FilterUniforms.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/ScaleFilter.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace ferun::video {

namespace {

// No vertex constants (one unused byte); how much of the blur may show, and the depth that
// stays sharp.
struct DepthOfFieldFilterUniforms {
    std::uint8_t unused = 0;
    float strength;
    float focusDepth;
    static constexpr std::uint64_t getVertexUniformsSize() { return 1; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 8; }
};

} // namespace

DepthOfFieldFilter::DepthOfFieldFilter(Video& video, Texture* image, Texture* blurTarget, Texture* blurScratch,
                                       Texture* depthTexture)
    : Filter(video, image, image), blurTarget(blurTarget), blurScratch(blurScratch), depthTexture(depthTexture)
{
    scaleFilter = std::make_unique<ScaleFilter>(video, image, blurTarget);
    blurFilter = std::make_unique<BlurFilter>(video, blurTarget, blurTarget, blurScratch);
    renderPass = createRenderPass(*image, false);
    framebuffer = createFramebuffer(*image, *renderPass);
    material = createMaterial({blurTarget, depthTexture});
    pipeline = createPipeline(*renderPass, "Vertex/FXAA", "Fragment/DepthOfField", 2);
    uniformBufferPool = &video.getUniformBufferManager().getPool<DepthOfFieldFilterUniforms>();
}

DepthOfFieldFilter::~DepthOfFieldFilter()
{
    scaleFilter.reset();
    blurFilter.reset();
}

void DepthOfFieldFilter::markUsed(CommandBuffer& commandBuffer)
{
    Filter::markUsed(commandBuffer);
    blurTarget->markUsed(commandBuffer);
    blurScratch->markUsed(commandBuffer);
    depthTexture->markUsed(commandBuffer);
    material->markUsed(commandBuffer);
    buildPass(*renderPass, *framebuffer, *pipeline);
}

void DepthOfFieldFilter::render(CommandBuffer& commandBuffer)
{
    scaleFilter->markUsed(commandBuffer);
    scaleFilter->render(commandBuffer);
    blurFilter->markUsed(commandBuffer);
    blurFilter->render(commandBuffer);

    beginPass(commandBuffer, *renderPass, *framebuffer, *pipeline);
    material->bind(commandBuffer);
    DepthOfFieldFilterUniforms uniforms;
    uniforms.strength = strength;
    uniforms.focusDepth = focusDepth;
    bindUniforms(commandBuffer, *uniformBufferPool, uniforms);
    drawAndEndPass(commandBuffer, *renderPass);
}

} // namespace ferun::video
