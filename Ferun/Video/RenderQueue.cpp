#include "Ferun/Video/RenderQueue.h"

#include "Ferun/Video/SecondaryCommandBuffer.h"

namespace ferun::video {

RenderQueue::RenderQueue(Video& video, const std::string& name) : name(name), video(video) {}

RenderQueue::~RenderQueue() = default;

void RenderQueue::render(CommandBuffer& commandBuffer)
{
    for (Renderable* item : items) {
        item->bind(commandBuffer);
        item->render(commandBuffer);
    }
}

} // namespace ferun::video
