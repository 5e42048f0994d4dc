#include "Ferun/Video/RenderQueue.h"

namespace ferun::video {

RenderQueue::RenderQueue(Video& video, const std::string& name) : name(name), video(video) {}

RenderQueue::~RenderQueue() = default;

void RenderQueue::render(CommandBuffer& commandBuffer) { renderItems(commandBuffer, 0, items.size()); }

// Items are scattered objects, seldom in the recording thread's cache (the scene's walk read
// them last, often on another thread): asking for the next ones' first lines while this one
// records overlaps their misses.
constexpr std::size_t renderItemPrefetchDistance = 4;

void RenderQueue::renderItems(CommandBuffer& commandBuffer, std::size_t first, std::size_t end)
{
    for (std::size_t index = first; index < end; ++index) {
        if (index + renderItemPrefetchDistance < end) {
            const auto* ahead = reinterpret_cast<const char*>(items[index + renderItemPrefetchDistance]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        items[index]->bind(commandBuffer);
        items[index]->render(commandBuffer);
    }
}

} // namespace ferun::video
