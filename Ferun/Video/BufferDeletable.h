#pragma once

#include "Ferun/Core/Deletable.h"
#include "Ferun/Video/MemoryAllocation.h"
#include "Ferun/Video/VulkanForward.h"

#include <cstdint>

namespace ferun::video {

class MemoryAllocator;
class MemoryBudget;

// A released buffer waiting for the frames that may use it: destroying it frees the buffer
// and its memory and gives its size back to the budget. Any thread may destroy it.
class BufferDeletable : public ferun::core::Deletable {
public:
    // A size of 0 was never counted in the budget (staging buffers).
    BufferDeletable(std::uint64_t size, MemoryAllocation* allocation, MemoryAllocator& allocator, VkBuffer buffer,
                    MemoryBudget& memoryBudget);
    ~BufferDeletable() override;

    bool isDeletable() const override { return true; }
    bool isAsynchronouslyDeletable() const override { return true; }

private:
    // 64 bits: one buffer may be larger than 4 GiB, and a count cut to 32 bits would leave
    // the budget counting memory that is long gone.
    std::uint64_t size;
    MemoryAllocation* allocation;
    MemoryAllocator& allocator;
    VkBuffer buffer;
    MemoryBudget& memoryBudget;
};

} // namespace ferun::video
