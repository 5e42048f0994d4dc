#pragma once

#include <cstdint>
#include <mutex>

namespace ferun::video {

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
    mutable std::mutex mutex;
    std::uint64_t limit = 0;
    Video& video;
};

} // namespace ferun::video
