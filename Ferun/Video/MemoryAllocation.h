#pragma once

#include "Ferun/Video/VulkanForward.h"

#include <cstdint>

namespace ferun::video {

// One piece of GPU memory that the memory allocator handed out; opaque outside it.
class MemoryAllocation;

// What an allocation asks of its memory.
struct AllocationCreateInfo {
    // Keep the memory mapped for the allocation's whole life (host-visible memory only).
    bool mapped = false;
    // Memory property flags the memory type must have.
    VkMemoryPropertyFlags requiredFlags = 0;
    // Flags it should have: among the types with every required flag, the one missing the
    // fewest of these wins.
    VkMemoryPropertyFlags preferredFlags = 0;
    // Share a block with other small resources even when block sub-allocation is off: for
    // resources made by the ten thousand, which would otherwise each take a memory object of
    // the driver's and pages of their own.
    bool inBlock = false;
};

// Where an allocation lives.
struct AllocationInfo {
    std::uint32_t memoryType = 0;
    VkDeviceMemory deviceMemory = nullptr;
    VkDeviceSize offset = 0;
    // The bytes set aside: at least the request, rounded to the memory's alignment.
    VkDeviceSize size = 0;
    // The first byte of the allocation while it is mapped; null otherwise.
    void* mappedData = nullptr;
    // The memory type's property flags as this allocation may use them.
    VkMemoryPropertyFlags propertyFlags = 0;
};

} // namespace ferun::video
