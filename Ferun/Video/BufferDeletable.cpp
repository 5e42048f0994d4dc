#include "Ferun/Video/BufferDeletable.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Video/MemoryAllocator.h"
#include "Ferun/Video/MemoryBudget.h"

#include <exception>

namespace ferun::video {

BufferDeletable::BufferDeletable(std::uint64_t size, MemoryAllocation* allocation, MemoryAllocator& allocator,
                                 VkBuffer buffer, MemoryBudget& memoryBudget)
    : size(size), allocation(allocation), allocator(allocator), buffer(buffer), memoryBudget(memoryBudget)
{
}

BufferDeletable::~BufferDeletable()
{
    // Runs on the deletion queue's worker: nothing may escape, or the worker and every later
    // release would be gone with it.
    if (size != 0) {
        try {
            memoryBudget.subtract(size);
        } catch (const std::exception& exception) {
            FERUN_LOG_WARNING(std::string("Could not give a buffer's memory back to the budget: ") + exception.what());
        }
    }
    allocator.destroyBuffer(buffer, allocation);
}

} // namespace ferun::video
