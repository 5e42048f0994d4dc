#include "Ferun/Video/MemoryBudget.h"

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

std::uint64_t MemoryBudget::getUsed() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return used;
}

} // namespace ferun::video
