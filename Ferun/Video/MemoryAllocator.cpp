#include "Ferun/Video/MemoryAllocator.h"

#include "Ferun/Core/Logger.h"

#include <algorithm>
#include <bit>
#include <map>

namespace ferun::video {

// One allocation: a range of a block, or a Vulkan memory object of its own (block null).
class MemoryAllocation {
public:
    void* block = nullptr;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkDeviceSize offset = 0;
    VkDeviceSize size = 0;
    std::uint32_t memoryType = 0;
    VkMemoryPropertyFlags visibleFlags = 0;
    // The mapping of an allocation of its own; blocks keep theirs.
    void* mapping = nullptr;
    std::uint32_t mapCount = 0;
};

// A Vulkan memory object shared by allocations of one memory type. Its free ranges are
// kept by offset and merged with their neighbours when a range comes back, so a block that
// empties is one range again.
struct MemoryAllocator::Block {
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkDeviceSize size = 0;
    std::uint32_t memoryType = 0;
    std::map<VkDeviceSize, VkDeviceSize> freeRanges;
    std::size_t allocations = 0;
    void* mapping = nullptr;
    std::uint32_t mapCount = 0;
};

namespace {

constexpr VkMemoryPropertyFlags hostFlags =
    VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT | VK_MEMORY_PROPERTY_HOST_CACHED_BIT;

VkDeviceSize alignUp(VkDeviceSize value, VkDeviceSize alignment)
{
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

} // namespace

MemoryAllocator::MemoryAllocator(VkPhysicalDevice physicalDevice, VkDevice device)
    : physicalDevice(physicalDevice), device(device)
{
    vkGetPhysicalDeviceMemoryProperties(physicalDevice, &memoryProperties);
    VkPhysicalDeviceProperties properties{};
    vkGetPhysicalDeviceProperties(physicalDevice, &properties);
    // Buffers and optimally tiled images may share a block only this far apart; every range
    // of a block starts and ends on it, so neighbours never conflict.
    bufferImageGranularity = std::max<VkDeviceSize>(properties.limits.bufferImageGranularity, 1);
}

MemoryAllocator::~MemoryAllocator()
{
    if (allocationCount.load() != 0) {
        FERUN_LOG_WARNING(std::to_string(allocationCount.load()) + " GPU memory allocations are still alive.");
    }
    for (const std::unique_ptr<Block>& block : blocks) {
        if (block->mapping != nullptr) {
            vkUnmapMemory(device, block->memory);
        }
        vkFreeMemory(device, block->memory, nullptr);
    }
}

VkResult MemoryAllocator::createBuffer(const VkBufferCreateInfo& bufferInfo, const AllocationCreateInfo& allocationInfo,
                                       VkBuffer* buffer, MemoryAllocation** allocation, AllocationInfo* info)
{
    *buffer = VK_NULL_HANDLE;
    *allocation = nullptr;
    VkBuffer handle = VK_NULL_HANDLE;
    VkResult result = vkCreateBuffer(device, &bufferInfo, nullptr, &handle);
    if (result != VK_SUCCESS) {
        return result;
    }
    VkMemoryRequirements requirements{};
    vkGetBufferMemoryRequirements(device, handle, &requirements);
    MemoryAllocation* memory = nullptr;
    result = allocate(requirements, allocationInfo, &memory);
    if (result == VK_SUCCESS) {
        result = vkBindBufferMemory(device, handle, memory->memory, memory->offset);
        if (result != VK_SUCCESS) {
            free(memory);
        }
    }
    if (result != VK_SUCCESS) {
        vkDestroyBuffer(device, handle, nullptr);
        return result;
    }
    *buffer = handle;
    *allocation = memory;
    fillInfo(*memory, info);
    return VK_SUCCESS;
}

VkResult MemoryAllocator::createImage(const VkImageCreateInfo& imageInfo, const AllocationCreateInfo& allocationInfo,
                                      VkImage* image, MemoryAllocation** allocation, AllocationInfo* info)
{
    *image = VK_NULL_HANDLE;
    *allocation = nullptr;
    VkImage handle = VK_NULL_HANDLE;
    VkResult result = vkCreateImage(device, &imageInfo, nullptr, &handle);
    if (result != VK_SUCCESS) {
        return result;
    }
    VkMemoryRequirements requirements{};
    vkGetImageMemoryRequirements(device, handle, &requirements);
    MemoryAllocation* memory = nullptr;
    result = allocate(requirements, allocationInfo, &memory);
    if (result == VK_SUCCESS) {
        result = vkBindImageMemory(device, handle, memory->memory, memory->offset);
        if (result != VK_SUCCESS) {
            free(memory);
        }
    }
    if (result != VK_SUCCESS) {
        vkDestroyImage(device, handle, nullptr);
        return result;
    }
    *image = handle;
    *allocation = memory;
    fillInfo(*memory, info);
    return VK_SUCCESS;
}

void MemoryAllocator::destroyBuffer(VkBuffer buffer, MemoryAllocation* allocation)
{
    if (buffer != VK_NULL_HANDLE) {
        vkDestroyBuffer(device, buffer, nullptr);
    }
    if (allocation != nullptr) {
        free(allocation);
    }
}

void MemoryAllocator::destroyImage(VkImage image, MemoryAllocation* allocation)
{
    if (image != VK_NULL_HANDLE) {
        vkDestroyImage(device, image, nullptr);
    }
    if (allocation != nullptr) {
        free(allocation);
    }
}

VkResult MemoryAllocator::mapMemory(MemoryAllocation* allocation, void** data)
{
    *data = nullptr;
    if ((allocation->visibleFlags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT) == 0) {
        return VK_ERROR_MEMORY_MAP_FAILED;
    }
    // One lock for every mapping: a Vulkan memory object may be mapped only once at a time,
    // and the allocations of a block share theirs.
    std::lock_guard<std::mutex> lock(mutex);
    if (allocation->block != nullptr) {
        Block& block = *static_cast<Block*>(allocation->block);
        if (block.mapCount == 0) {
            const VkResult result = vkMapMemory(device, block.memory, 0, VK_WHOLE_SIZE, 0, &block.mapping);
            if (result != VK_SUCCESS) {
                block.mapping = nullptr;
                return result;
            }
        }
        ++block.mapCount;
        ++allocation->mapCount;
        *data = static_cast<char*>(block.mapping) + allocation->offset;
        return VK_SUCCESS;
    }
    if (allocation->mapCount == 0) {
        const VkResult result = vkMapMemory(device, allocation->memory, 0, VK_WHOLE_SIZE, 0, &allocation->mapping);
        if (result != VK_SUCCESS) {
            allocation->mapping = nullptr;
            return result;
        }
    }
    ++allocation->mapCount;
    *data = allocation->mapping;
    return VK_SUCCESS;
}

void MemoryAllocator::unmapMemory(MemoryAllocation* allocation)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (allocation->mapCount == 0) {
        return;
    }
    --allocation->mapCount;
    if (allocation->block != nullptr) {
        Block& block = *static_cast<Block*>(allocation->block);
        if (--block.mapCount == 0) {
            vkUnmapMemory(device, block.memory);
            block.mapping = nullptr;
        }
    } else if (allocation->mapCount == 0) {
        vkUnmapMemory(device, allocation->memory);
        allocation->mapping = nullptr;
    }
}

AllocationInfo MemoryAllocator::getAllocationInfo(const MemoryAllocation* allocation) const
{
    AllocationInfo info;
    fillInfo(*allocation, &info);
    return info;
}

void MemoryAllocator::fillInfo(const MemoryAllocation& allocation, AllocationInfo* info) const
{
    if (info == nullptr) {
        return;
    }
    info->memoryType = allocation.memoryType;
    info->deviceMemory = allocation.memory;
    info->offset = allocation.offset;
    info->size = allocation.size;
    info->propertyFlags = allocation.visibleFlags;
    std::lock_guard<std::mutex> lock(mutex);
    info->mappedData = nullptr;
    if (allocation.mapCount > 0) {
        if (allocation.block != nullptr) {
            info->mappedData = static_cast<char*>(static_cast<Block*>(allocation.block)->mapping) + allocation.offset;
        } else {
            info->mappedData = allocation.mapping;
        }
    }
}

VkMemoryPropertyFlags MemoryAllocator::getVisibleFlags(std::uint32_t memoryType,
                                                       const AllocationCreateInfo& allocationInfo) const
{
    const VkMemoryPropertyFlags flags = memoryProperties.memoryTypes[memoryType].propertyFlags;
    switch (hostVisibility.load()) {
    case HostVisibility::hidden:
        return flags & ~hostFlags;
    case HostVisibility::hiddenUnlessRequired:
        return (allocationInfo.requiredFlags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT) == 0 ? flags & ~hostFlags : flags;
    default:
        return flags;
    }
}

VkResult MemoryAllocator::findMemoryType(std::uint32_t typeBits, const AllocationCreateInfo& allocationInfo,
                                         std::uint32_t* memoryType) const
{
    int bestCost = -1;
    for (std::uint32_t type = 0; type < memoryProperties.memoryTypeCount; ++type) {
        if ((typeBits & (1u << type)) == 0) {
            continue;
        }
        const VkMemoryPropertyFlags flags = getVisibleFlags(type, allocationInfo);
        if ((flags & allocationInfo.requiredFlags) != allocationInfo.requiredFlags) {
            continue;
        }
        const int cost = std::popcount(allocationInfo.preferredFlags & ~flags);
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            *memoryType = type;
        }
    }
    return bestCost < 0 ? VK_ERROR_FEATURE_NOT_PRESENT : VK_SUCCESS;
}

VkResult MemoryAllocator::allocate(const VkMemoryRequirements& requirements, const AllocationCreateInfo& allocationInfo,
                                   MemoryAllocation** allocation)
{
    // Every fitting type, best first: when the best one's heap is full, the next one serves.
    std::vector<std::pair<int, std::uint32_t>> candidates;
    for (std::uint32_t type = 0; type < memoryProperties.memoryTypeCount; ++type) {
        if ((requirements.memoryTypeBits & (1u << type)) == 0) {
            continue;
        }
        const VkMemoryPropertyFlags flags = getVisibleFlags(type, allocationInfo);
        if ((flags & allocationInfo.requiredFlags) == allocationInfo.requiredFlags) {
            candidates.emplace_back(std::popcount(allocationInfo.preferredFlags & ~flags), type);
        }
    }
    std::sort(candidates.begin(), candidates.end());
    VkResult result = VK_ERROR_FEATURE_NOT_PRESENT;
    for (const auto& [cost, type] : candidates) {
        result = allocateOfType(requirements, type, getVisibleFlags(type, allocationInfo), allocationInfo.mapped,
                                allocation);
        if (result != VK_ERROR_OUT_OF_DEVICE_MEMORY && result != VK_ERROR_OUT_OF_HOST_MEMORY) {
            return result;
        }
    }
    return result;
}

VkResult MemoryAllocator::allocateOfType(const VkMemoryRequirements& requirements, std::uint32_t memoryType,
                                         VkMemoryPropertyFlags visibleFlags, bool mapped, MemoryAllocation** allocation)
{
    auto made = std::make_unique<MemoryAllocation>();
    made->memoryType = memoryType;
    made->visibleFlags = visibleFlags;
    const VkDeviceSize alignment = std::max(requirements.alignment, bufferImageGranularity);
    const VkDeviceSize size = alignUp(requirements.size, alignment);

    bool placed = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (blockSuballocation && size <= blockSize / 2) {
            placed = allocateFromBlocks(size, alignment, memoryType, *made);
            if (!placed) {
                const VkResult result = addBlock(memoryType, blockSize);
                if (result != VK_SUCCESS) {
                    return result;
                }
                placed = allocateFromBlocks(size, alignment, memoryType, *made);
            }
        }
    }
    if (!placed) {
        const VkResult result = allocateDedicated(requirements.size, memoryType, *made);
        if (result != VK_SUCCESS) {
            return result;
        }
    }
    ++allocationCount;
    MemoryAllocation* result = made.release();
    if (mapped && (visibleFlags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT) != 0) {
        void* data = nullptr;
        const VkResult mapResult = mapMemory(result, &data);
        if (mapResult != VK_SUCCESS) {
            free(result);
            return mapResult;
        }
    }
    *allocation = result;
    return VK_SUCCESS;
}

VkResult MemoryAllocator::allocateDedicated(VkDeviceSize size, std::uint32_t memoryType, MemoryAllocation& allocation)
{
    VkMemoryAllocateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    info.allocationSize = size;
    info.memoryTypeIndex = memoryType;
    const VkResult result = vkAllocateMemory(device, &info, nullptr, &allocation.memory);
    if (result != VK_SUCCESS) {
        allocation.memory = VK_NULL_HANDLE;
        return result;
    }
    ++deviceMemoryCount;
    allocation.offset = 0;
    allocation.size = size;
    return VK_SUCCESS;
}

bool MemoryAllocator::allocateFromBlocks(VkDeviceSize size, VkDeviceSize alignment, std::uint32_t memoryType,
                                         MemoryAllocation& allocation)
{
    for (const std::unique_ptr<Block>& block : blocks) {
        if (block->memoryType != memoryType) {
            continue;
        }
        // First fit: the lowest range that holds the size once its start is aligned.
        for (auto range = block->freeRanges.begin(); range != block->freeRanges.end(); ++range) {
            const VkDeviceSize start = range->first;
            const VkDeviceSize end = range->first + range->second;
            const VkDeviceSize offset = alignUp(start, alignment);
            if (offset > end || end - offset < size) {
                continue;
            }
            block->freeRanges.erase(range);
            if (offset > start) {
                block->freeRanges.emplace(start, offset - start);
            }
            if (offset + size < end) {
                block->freeRanges.emplace(offset + size, end - offset - size);
            }
            ++block->allocations;
            allocation.block = block.get();
            allocation.memory = block->memory;
            allocation.offset = offset;
            allocation.size = size;
            return true;
        }
    }
    return false;
}

VkResult MemoryAllocator::addBlock(std::uint32_t memoryType, VkDeviceSize size)
{
    auto block = std::make_unique<Block>();
    VkMemoryAllocateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    info.allocationSize = size;
    info.memoryTypeIndex = memoryType;
    const VkResult result = vkAllocateMemory(device, &info, nullptr, &block->memory);
    if (result != VK_SUCCESS) {
        return result;
    }
    ++deviceMemoryCount;
    block->size = size;
    block->memoryType = memoryType;
    block->freeRanges.emplace(0, size);
    blocks.push_back(std::move(block));
    return VK_SUCCESS;
}

void MemoryAllocator::free(MemoryAllocation* allocation)
{
    std::unique_ptr<MemoryAllocation> owned(allocation);
    --allocationCount;
    if (allocation->block == nullptr) {
        if (allocation->mapCount > 0) {
            std::lock_guard<std::mutex> lock(mutex);
            vkUnmapMemory(device, allocation->memory);
        }
        vkFreeMemory(device, allocation->memory, nullptr);
        --deviceMemoryCount;
        return;
    }
    std::lock_guard<std::mutex> lock(mutex);
    Block* block = static_cast<Block*>(allocation->block);
    if (allocation->mapCount > 0) {
        block->mapCount -= allocation->mapCount;
        if (block->mapCount == 0) {
            vkUnmapMemory(device, block->memory);
            block->mapping = nullptr;
        }
    }
    // Give the range back, merged with free neighbours.
    VkDeviceSize offset = allocation->offset;
    VkDeviceSize size = allocation->size;
    auto next = block->freeRanges.lower_bound(offset);
    if (next != block->freeRanges.begin()) {
        const auto previous = std::prev(next);
        if (previous->first + previous->second == offset) {
            offset = previous->first;
            size += previous->second;
            block->freeRanges.erase(previous);
        }
    }
    if (next != block->freeRanges.end() && next->first == allocation->offset + allocation->size) {
        size += next->second;
        block->freeRanges.erase(next);
    }
    block->freeRanges.emplace(offset, size);
    --block->allocations;
    if (block->allocations > 0) {
        return;
    }
    // One empty block per memory type stays for the next allocation, so a resource made and
    // dropped every frame does not allocate Vulkan memory every frame.
    const bool anotherEmpty = std::any_of(blocks.begin(), blocks.end(), [block](const std::unique_ptr<Block>& other) {
        return other.get() != block && other->memoryType == block->memoryType && other->allocations == 0;
    });
    if (anotherEmpty) {
        if (block->mapping != nullptr) {
            vkUnmapMemory(device, block->memory);
        }
        vkFreeMemory(device, block->memory, nullptr);
        --deviceMemoryCount;
        std::erase_if(blocks, [block](const std::unique_ptr<Block>& other) { return other.get() == block; });
    }
}

void MemoryAllocator::setBlockSuballocation(bool enabled)
{
    std::lock_guard<std::mutex> lock(mutex);
    blockSuballocation = enabled;
}

void MemoryAllocator::setBlockSize(VkDeviceSize size)
{
    std::lock_guard<std::mutex> lock(mutex);
    blockSize = size;
}

void MemoryAllocator::setHostVisibility(HostVisibility visibility) { hostVisibility = visibility; }

} // namespace ferun::video
