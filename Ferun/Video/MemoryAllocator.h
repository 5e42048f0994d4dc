#pragma once

#include "Ferun/Video/MemoryAllocation.h"

#include <vulkan/vulkan_core.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace ferun::video {

// The renderer's GPU memory allocator: buffers and images are created together with their
// memory and destroyed together with it. By default every resource gets an allocation of its
// own; with block sub-allocation on, small resources share large blocks of one memory type
// (drivers cap the number of allocations, some at 4,096). Every call may come from any thread.
// Failures are returned as Vulkan results, never thrown, so each caller words its own error.
class MemoryAllocator {
public:
    // Blocks hold resources up to half their size; larger ones get their own allocation.
    static constexpr VkDeviceSize defaultBlockSize = VkDeviceSize(64) << 20;

    MemoryAllocator(VkPhysicalDevice physicalDevice, VkDevice device);
    MemoryAllocator(const MemoryAllocator&) = delete;
    MemoryAllocator& operator=(const MemoryAllocator&) = delete;
    // Frees every block. Allocations still alive then are reported with a warning.
    ~MemoryAllocator();

    VkResult createBuffer(const VkBufferCreateInfo& bufferInfo, const AllocationCreateInfo& allocationInfo,
                          VkBuffer* buffer, MemoryAllocation** allocation, AllocationInfo* info);
    VkResult createImage(const VkImageCreateInfo& imageInfo, const AllocationCreateInfo& allocationInfo,
                         VkImage* image, MemoryAllocation** allocation, AllocationInfo* info);
    // Null handles are skipped.
    void destroyBuffer(VkBuffer buffer, MemoryAllocation* allocation);
    void destroyImage(VkImage image, MemoryAllocation* allocation);

    // Counted: memory stays mapped until every map has its unmap (and for the life of a
    // persistently mapped allocation). Memory that is not host-visible fails with
    // VK_ERROR_MEMORY_MAP_FAILED.
    VkResult mapMemory(MemoryAllocation* allocation, void** data);
    void unmapMemory(MemoryAllocation* allocation);
    AllocationInfo getAllocationInfo(const MemoryAllocation* allocation) const;

    // The memory type for a resource's type bits: every required flag present, the fewest
    // preferred flags missing, then the lowest index. VK_ERROR_FEATURE_NOT_PRESENT when none.
    VkResult findMemoryType(std::uint32_t typeBits, const AllocationCreateInfo& allocationInfo,
                            std::uint32_t* memoryType) const;

    // Switches; both apply to allocations made from then on.
    void setBlockSuballocation(bool enabled);
    void setBlockSize(VkDeviceSize size);
    // For tests on drivers whose only memory is shared with the host. Unrequested: memory that
    // an allocation does not require to be host-visible looks as if it were not, as on a GPU
    // with memory of its own, so the allocation is neither mapped nor mappable and uploads go
    // through staging. All: no memory is host-visible, as on a device that offers none.
    enum class HostVisibility { shown, hiddenUnlessRequired, hidden };
    void setHostVisibility(HostVisibility visibility);

    // Allocations alive, and Vulkan memory objects (own allocations and blocks) behind them.
    std::size_t getAllocationCount() const { return allocationCount.load(); }
    std::size_t getDeviceMemoryCount() const { return deviceMemoryCount.load(); }
    const VkPhysicalDeviceMemoryProperties& getMemoryProperties() const { return memoryProperties; }

private:
    struct Block;
    struct RecordReturn;

    static MemoryAllocation* takeRecord();
    static void giveRecordBack(MemoryAllocation* allocation);
    VkResult allocate(const VkMemoryRequirements& requirements, const AllocationCreateInfo& allocationInfo,
                      MemoryAllocation** allocation);
    VkResult allocateOfType(const VkMemoryRequirements& requirements, std::uint32_t memoryType,
                            VkMemoryPropertyFlags visibleFlags, const AllocationCreateInfo& allocationInfo,
                            MemoryAllocation** allocation);
    VkResult allocateDedicated(VkDeviceSize size, std::uint32_t memoryType, MemoryAllocation& allocation);
    bool allocateFromBlocks(VkDeviceSize size, VkDeviceSize alignment, std::uint32_t memoryType,
                            MemoryAllocation& allocation);
    VkResult addBlock(std::uint32_t memoryType, VkDeviceSize size);
    void free(MemoryAllocation* allocation);
    VkMemoryPropertyFlags getVisibleFlags(std::uint32_t memoryType, const AllocationCreateInfo& allocationInfo) const;
    void fillInfo(const MemoryAllocation& allocation, AllocationInfo* info, bool shared) const;

    VkPhysicalDevice physicalDevice;
    VkDevice device;
    VkPhysicalDeviceMemoryProperties memoryProperties{};
    VkDeviceSize bufferImageGranularity = 1;

    mutable std::mutex mutex;
    std::vector<std::unique_ptr<Block>> blocks;
    std::atomic<bool> blockSuballocation{false};
    VkDeviceSize blockSize = defaultBlockSize;
    std::atomic<HostVisibility> hostVisibility{HostVisibility::shown};
    std::atomic<std::size_t> allocationCount{0};
    std::atomic<std::size_t> deviceMemoryCount{0};
};

} // namespace ferun::video
