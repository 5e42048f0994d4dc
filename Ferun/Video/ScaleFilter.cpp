#include "Ferun/Video/ScaleFilter.h"

#include "Ferun/Video/Texture.h"

namespace ferun::video {

ScaleFilter::ScaleFilter(Video& video, Texture* input, Texture* output) : Filter(video, input, output)
{
    renderPass = createRenderPass(*output, true);
    framebuffer = createFramebuffer(*output, *renderPass);
    pipeline = createPipeline(*renderPass, "Vertex/FXAA", "Fragment/MinimalTextured", 1, false);
}

void ScaleFilter::markUsed(CommandBuffer& commandBuffer)
{
    Filter::markUsed(commandBuffer);
    buildPass(*renderPass, *framebuffer, *pipeline);
}

void ScaleFilter::render(CommandBuffer& commandBuffer)
{
    beginPass(commandBuffer, *renderPass, *framebuffer, *pipeline);
    input->bind(commandBuffer);
    drawAndEndPass(commandBuffer, *renderPass);
}

} // namespace ferun::video
