#include "Ferun/Video/DepthFogFilter.h"

#include "Ferun/Video/FilterUniforms.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <cstddef>

namespace ferun::video {

namespace {

// No vertex constants (one unused byte); the fog's colour and the depth where it begins.
struct DepthFogFilterUniforms {
    std::uint8_t unused = 0;
    float color[4];
    float focusDepth;
    static constexpr std::uint64_t getVertexUniformsSize() { return 1; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 20; }
};
static_assert(offsetof(DepthFogFilterUniforms, color) == UniformBuffer::fragmentOffset<DepthFogFilterUniforms>());

} // namespace

DepthFogFilter::DepthFogFilter(Video& video, Texture* depthTexture, Texture* output)
    : Filter(video, depthTexture, output)
{
    renderPass = createRenderPass(*output, false);
    framebuffer = createFramebuffer(*output, *renderPass);
    pipeline = createPipeline(*renderPass, "Vertex/FXAA", "Fragment/DepthFog", 1);
    uniformBufferPool = &video.getUniformBufferManager().getPool<DepthFogFilterUniforms>();
}

void DepthFogFilter::markUsed(CommandBuffer& commandBuffer)
{
    Filter::markUsed(commandBuffer);
    buildPass(*renderPass, *framebuffer, *pipeline);
}

void DepthFogFilter::render(CommandBuffer& commandBuffer)
{
    beginPass(commandBuffer, *renderPass, *framebuffer, *pipeline);
    input->bind(commandBuffer);
    DepthFogFilterUniforms uniforms;
    uniforms.color[0] = color.r;
    uniforms.color[1] = color.g;
    uniforms.color[2] = color.b;
    uniforms.color[3] = color.a;
    uniforms.focusDepth = focusDepth;
    bindUniforms(commandBuffer, *uniformBufferPool, uniforms);
    drawAndEndPass(commandBuffer, *renderPass);
}

} // namespace ferun::video
