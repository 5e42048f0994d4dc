#include "Ferun/Video/MemoryAllocator.h"

#include "Ferun/Core/Logger.h"

#include <algorithm>
#include <array>
#include <bit>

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

// A Vulkan memory object shared by allocations of one memory type. Its free ranges are kept
// sorted by offset and merged with their neighbours when a range comes back, so a block that
// empties is one range again. A sorted array rather than a tree: blocks hold few ranges, and
// taking or returning one then allocates nothing.
struct MemoryAllocator::Block {
    struct Range {
        VkDeviceSize offset;
        VkDeviceSize size;
    };
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkDeviceSize size = 0;
    std::uint32_t memoryType = 0;
    std::vector<Range> freeRanges;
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

// Hands a record back to the allocator's spares when it goes out of scope.
struct MemoryAllocator::RecordReturn {
    void operator()(MemoryAllocation* allocation) const { giveRecordBack(allocation); }
};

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

namespace {

// Records of freed allocations, kept per thread for reuse: a resource made and dropped every
// frame then costs the heap nothing, and taking one needs no lock. Enough for a frame's
// churn; beyond that they go back to the heap.
// A thread's spares go when the thread ends; what is freed on it after that (static objects
// at the program's end) goes straight back to the heap.
thread_local bool spareRecordsGone = false;

class SpareRecords {
public:
    static constexpr std::size_t capacity = 256;
    SpareRecords() = default;
    SpareRecords(const SpareRecords&) = delete;
    SpareRecords& operator=(const SpareRecords&) = delete;
    ~SpareRecords()
    {
        spareRecordsGone = true;
        for (MemoryAllocation* record : records) {
            delete record;
        }
    }
    std::vector<MemoryAllocation*> records;
};

thread_local SpareRecords spareRecords;

} // namespace

MemoryAllocation* MemoryAllocator::takeRecord()
{
    if (spareRecordsGone) {
        return new MemoryAllocation();
    }
    std::vector<MemoryAllocation*>& records = spareRecords.records;
    if (records.empty()) {
        return new MemoryAllocation();
    }
    MemoryAllocation* record = records.back();
    records.pop_back();
    *record = MemoryAllocation();
    return record;
}

void MemoryAllocator::giveRecordBack(MemoryAllocation* allocation)
{
    if (spareRecordsGone) {
        delete allocation;
        return;
    }
    std::vector<MemoryAllocation*>& records = spareRecords.records;
    if (records.size() < SpareRecords::capacity) {
        records.push_back(allocation);
        return;
    }
    delete allocation;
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
    fillInfo(*memory, info, false);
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
    fillInfo(*memory, info, false);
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
    fillInfo(*allocation, &info, true);
    return info;
}

void MemoryAllocator::fillInfo(const MemoryAllocation& allocation, AllocationInfo* info, bool shared) const
{
    if (info == nullptr) {
        return;
    }
    info->memoryType = allocation.memoryType;
    info->deviceMemory = allocation.memory;
    info->offset = allocation.offset;
    info->size = allocation.size;
    info->propertyFlags = allocation.visibleFlags;
    // A new allocation of its own is not shared yet; blocks and known allocations may be
    // mapped or unmapped by other threads meanwhile.
    std::unique_lock<std::mutex> lock(mutex, std::defer_lock);
    if (shared || allocation.block != nullptr) {
        lock.lock();
    }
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
    // The best type first, found in one pass; only when its heap is full are the others tried,
    // best first.
    std::uint32_t best = 0;
    VkResult result = findMemoryType(requirements.memoryTypeBits, allocationInfo, &best);
    if (result != VK_SUCCESS) {
        return result;
    }
    result = allocateOfType(requirements, best, getVisibleFlags(best, allocationInfo), allocationInfo,
                            allocation);
    if (result != VK_ERROR_OUT_OF_DEVICE_MEMORY && result != VK_ERROR_OUT_OF_HOST_MEMORY) {
        return result;
    }
    // At most VK_MAX_MEMORY_TYPES of them, so nothing is allocated for the list.
    std::array<std::pair<int, std::uint32_t>, VK_MAX_MEMORY_TYPES> candidates;
    std::size_t count = 0;
    for (std::uint32_t type = 0; type < memoryProperties.memoryTypeCount; ++type) {
        if (type == best || (requirements.memoryTypeBits & (1u << type)) == 0) {
            continue;
        }
        const VkMemoryPropertyFlags flags = getVisibleFlags(type, allocationInfo);
        if ((flags & allocationInfo.requiredFlags) == allocationInfo.requiredFlags) {
            candidates[count++] = {std::popcount(allocationInfo.preferredFlags & ~flags), type};
        }
    }
    std::sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint32_t type = candidates[index].second;
        result = allocateOfType(requirements, type, getVisibleFlags(type, allocationInfo), allocationInfo,
                                allocation);
        if (result != VK_ERROR_OUT_OF_DEVICE_MEMORY && result != VK_ERROR_OUT_OF_HOST_MEMORY) {
            return result;
        }
    }
    return result;
}

VkResult MemoryAllocator::allocateOfType(const VkMemoryRequirements& requirements, std::uint32_t memoryType,
                                         VkMemoryPropertyFlags visibleFlags, const AllocationCreateInfo& allocationInfo,
                                         MemoryAllocation** allocation)
{
    const bool mapped = allocationInfo.mapped;
    std::unique_ptr<MemoryAllocation, RecordReturn> made(takeRecord(), RecordReturn{});
    made->memoryType = memoryType;
    made->visibleFlags = visibleFlags;
    // Small resources asked into blocks are written by the processor, one thread each: each
    // starts and ends on cache lines of its own, so that threads writing neighbours do not
    // fight over a line.
    constexpr VkDeviceSize cacheLine = 64;
    const VkDeviceSize alignment =
        std::max({requirements.alignment, bufferImageGranularity, allocationInfo.inBlock ? cacheLine : VkDeviceSize{1}});
    const VkDeviceSize size = alignUp(requirements.size, alignment);

    bool placed = false;
    if (allocationInfo.inBlock || blockSuballocation.load(std::memory_order_relaxed)) {
        std::lock_guard<std::mutex> lock(mutex);
        if (size <= blockSize / 2) {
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
        VkResult mapResult = VK_SUCCESS;
        if (result->block != nullptr) {
            void* data = nullptr;
            mapResult = mapMemory(result, &data);
        } else {
            // Memory of its own that no other thread knows of yet: mapped without the lock.
            mapResult = vkMapMemory(device, result->memory, 0, VK_WHOLE_SIZE, 0, &result->mapping);
            result->mapCount = mapResult == VK_SUCCESS ? 1 : 0;
        }
        if (mapResult != VK_SUCCESS) {
            result->mapping = nullptr;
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
        for (std::size_t index = 0; index < block->freeRanges.size(); ++index) {
            const Block::Range range = block->freeRanges[index];
            const VkDeviceSize end = range.offset + range.size;
            const VkDeviceSize offset = alignUp(range.offset, alignment);
            if (offset > end || end - offset < size) {
                continue;
            }
            // What is left before and after the allocation stays free, in order.
            const bool before = offset > range.offset;
            const bool after = offset + size < end;
            const auto position = block->freeRanges.begin() + static_cast<std::ptrdiff_t>(index);
            if (before && after) {
                *position = {range.offset, offset - range.offset};
                block->freeRanges.insert(position + 1, {offset + size, end - offset - size});
            } else if (before) {
                *position = {range.offset, offset - range.offset};
            } else if (after) {
                *position = {offset + size, end - offset - size};
            } else {
                block->freeRanges.erase(position);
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
    block->freeRanges.push_back({0, size});
    blocks.push_back(std::move(block));
    return VK_SUCCESS;
}

void MemoryAllocator::free(MemoryAllocation* allocation)
{
    std::unique_ptr<MemoryAllocation, RecordReturn> owned(allocation, RecordReturn{});
    --allocationCount;
    if (allocation->block == nullptr) {
        // Freed by its owner, so no other thread maps it now.
        if (allocation->mapCount > 0) {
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
    std::vector<Block::Range>& ranges = block->freeRanges;
    const auto next =
        std::lower_bound(ranges.begin(), ranges.end(), allocation->offset,
                         [](const Block::Range& range, VkDeviceSize offset) { return range.offset < offset; });
    const bool joinsPrevious =
        next != ranges.begin() && std::prev(next)->offset + std::prev(next)->size == allocation->offset;
    const bool joinsNext = next != ranges.end() && next->offset == allocation->offset + allocation->size;
    if (joinsPrevious && joinsNext) {
        std::prev(next)->size += allocation->size + next->size;
        ranges.erase(next);
    } else if (joinsPrevious) {
        std::prev(next)->size += allocation->size;
    } else if (joinsNext) {
        next->offset = allocation->offset;
        next->size += allocation->size;
    } else {
        ranges.insert(next, {allocation->offset, allocation->size});
    }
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

void MemoryAllocator::setBlockSuballocation(bool enabled) { blockSuballocation = enabled; }

void MemoryAllocator::setBlockSize(VkDeviceSize size)
{
    std::lock_guard<std::mutex> lock(mutex);
    blockSize = size;
}

void MemoryAllocator::setHostVisibility(HostVisibility visibility) { hostVisibility = visibility; }

} // namespace ferun::video
