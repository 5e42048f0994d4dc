#include "Ferun/Video/RenderQueue.h"

#include "Ferun/Video/SecondaryCommandBuffer.h"

namespace ferun::video {

RenderQueue::RenderQueue(Video& video, const std::string& name) : name(name), video(video) {}

RenderQueue::~RenderQueue() = default;

void RenderQueue::render(CommandBuffer& commandBuffer) { renderItems(commandBuffer, 0, items.size()); }

void RenderQueue::renderItems(CommandBuffer& commandBuffer, std::size_t first, std::size_t end)
{
    for (std::size_t index = first; index < end; ++index) {
        items[index]->bind(commandBuffer);
        items[index]->render(commandBuffer);
    }
}

} // namespace ferun::video
