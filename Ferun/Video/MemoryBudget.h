#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace ferun::video {

class Resource;
class Video;

// The bytes of video memory that built buffers and textures hold, against a limit. Every GPU
// buffer and texture adds its allocated size when it is built and subtracts it when it is
// freed, from whatever thread does that. Megabytes in its messages and settings are
// 1,000,000 bytes.
class MemoryBudget {
public:
    explicit MemoryBudget(Video& video);
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    void add(std::uint64_t bytes);
    // Never below 0: a second release of the same bytes cannot wrap the count round.
    void subtract(std::uint64_t bytes);

    // Once usage reaches the high mark, releases built static meshes and textures that keep
    // their pixels, least recently used first, until usage is at or below the low mark (or
    // nothing is left). Nothing used in the frame being recorded or the one before it, which
    // the GPU may still execute, is touched. The lock is held only to read the usage.
    void evict(std::uint64_t high, std::uint64_t low);
    // The frame's step while enabled: from 80 % of the limit down to 60 %.
    void evictForFrame();

    std::uint64_t getUsed() const;
    std::uint64_t getLimit() const { return limit; }
    // The renderer sets the detected device memory, the application the configured budget.
    void setLimit(std::uint64_t bytes) { limit = bytes; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool on) { enabled = on; }
    Video& getVideo() const { return video; }

private:
    std::uint64_t used = 0;
    bool enabled = true;
    // Scratch of one eviction, kept for its capacity.
    std::vector<Resource*> candidates;
    mutable std::mutex mutex;
    std::uint64_t limit = 0;
    Video& video;
};

} // namespace ferun::video
