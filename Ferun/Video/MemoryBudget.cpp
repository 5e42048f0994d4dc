#include "Ferun/Video/MemoryBudget.h"

#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>

namespace ferun::video {

MemoryBudget::MemoryBudget(Video& video) : video(video) {}

void MemoryBudget::add(std::uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex);
    used += bytes;
}

void MemoryBudget::subtract(std::uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex);
    used -= std::min(used, bytes);
}

void MemoryBudget::evict(std::uint64_t high, std::uint64_t low)
{
    if (getUsed() < high) {
        return;
    }
    const std::uint64_t frame = video.getRenderer().getFrameNumber();
    const std::uint64_t cutoff = frame == 0 ? 0 : frame - 1;
    const auto collect = [this, cutoff](const auto& resources) {
        for (Resource* resource : resources) {
            if (resource != nullptr && resource->isEvictionCandidate() && resource->getLastUsedFrame() < cutoff) {
                candidates.push_back(resource);
            }
        }
    };
    candidates.clear();
    collect(video.getMeshManager().getAll());
    collect(video.getTextureManager().getAll());
    std::stable_sort(candidates.begin(), candidates.end(), [](const Resource* left, const Resource* right) {
        return left->getLastUsedFrame() < right->getLastUsedFrame();
    });
    try {
        for (Resource* resource : candidates) {
            resource->release();
            if (getUsed() <= low) {
                break;
            }
        }
    } catch (...) {
        candidates.clear();
        throw;
    }
    candidates.clear();
}

void MemoryBudget::evictForFrame()
{
    if (enabled) {
        evict(static_cast<std::uint64_t>(static_cast<double>(limit) * 0.8),
              static_cast<std::uint64_t>(static_cast<double>(limit) * 0.6));
    }
}

std::uint64_t MemoryBudget::getUsed() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return used;
}

} // namespace ferun::video
