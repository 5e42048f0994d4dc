#include "Ferun/Video/RenderQueue.h"

namespace ferun::video {

RenderQueue::RenderQueue(Video& video, const std::string& name) : name(name), video(video) {}

RenderQueue::~RenderQueue() = default;

void RenderQueue::render(CommandBuffer& commandBuffer) { renderItems(commandBuffer, 0, items.size()); }

// Items are scattered objects, seldom in the recording thread's cache (the scene's walk read
// them last, often on another thread): asking for the next ones' lines while this one records
// overlaps their misses.
constexpr std::size_t renderItemPrefetchDistance = 4;
// How much of an item ahead is asked for: a model's bind reads its world transformation near
// the start and its material, colour and view over 400 bytes in, so the whole object is read
// ahead rather than its first lines only (asking for lines past a smaller item costs a little
// memory traffic, never a fault).
constexpr std::size_t renderItemPrefetchBytes = 448;

void RenderQueue::renderItems(CommandBuffer& commandBuffer, std::size_t first, std::size_t end)
{
    for (std::size_t index = first; index < end; ++index) {
        if (index + renderItemPrefetchDistance < end) {
            const auto* ahead = reinterpret_cast<const char*>(items[index + renderItemPrefetchDistance]);
            for (std::size_t offset = 0; offset < renderItemPrefetchBytes; offset += 64) {
                __builtin_prefetch(ahead + offset);
            }
            // The item's end, when it starts late in its first line.
            __builtin_prefetch(ahead + renderItemPrefetchBytes - 1);
        }
        items[index]->bind(commandBuffer);
        items[index]->render(commandBuffer);
    }
}

} // namespace ferun::video
