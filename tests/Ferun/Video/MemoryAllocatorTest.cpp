#include "Ferun/Video/MemoryAllocator.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"

#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using ferun::test::VideoHarness;
using ferun::video::AllocationCreateInfo;
using ferun::video::AllocationInfo;
using ferun::video::MemoryAllocation;
using ferun::video::MemoryAllocator;

namespace {

VkBufferCreateInfo bufferInfo(VkDeviceSize size, VkBufferUsageFlags usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT)
{
    VkBufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    info.size = size;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    return info;
}

AllocationCreateInfo hostMemory(bool mapped)
{
    AllocationCreateInfo info;
    info.mapped = mapped;
    info.requiredFlags = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    return info;
}

AllocationCreateInfo deviceMemory()
{
    AllocationCreateInfo info;
    info.preferredFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
    return info;
}

struct MadeBuffer {
    VkBuffer buffer = VK_NULL_HANDLE;
    MemoryAllocation* allocation = nullptr;
    AllocationInfo info;
};

MadeBuffer makeBuffer(MemoryAllocator& allocator, VkDeviceSize size, const AllocationCreateInfo& createInfo,
                      VkBufferUsageFlags usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT)
{
    MadeBuffer made;
    EXPECT_EQ(allocator.createBuffer(bufferInfo(size, usage), createInfo, &made.buffer, &made.allocation, &made.info),
              VK_SUCCESS);
    return made;
}

VkImageCreateInfo imageInfo(std::uint32_t side)
{
    VkImageCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    info.imageType = VK_IMAGE_TYPE_2D;
    info.format = VK_FORMAT_R8G8B8A8_UNORM;
    info.extent = {side, side, 1};
    info.mipLevels = 1;
    info.arrayLayers = 1;
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    return info;
}

void transition(VkCommandBuffer commands, VkImage image, VkImageLayout from, VkImageLayout to, VkAccessFlags before,
                VkAccessFlags after)
{
    VkImageMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    barrier.srcAccessMask = before;
    barrier.dstAccessMask = after;
    barrier.oldLayout = from;
    barrier.newLayout = to;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0,
                         nullptr, 1, &barrier);
}

} // namespace

TEST(MemoryAllocator, OneAllocationPerResourceWithItsInformation)
{
    VideoHarness harness;
    MemoryAllocator& allocator = harness.getRenderer().getAllocator();
    for (const VkDeviceSize size : {VkDeviceSize(1), VkDeviceSize(1000), VkDeviceSize(65537)}) {
        SCOPED_TRACE(size);
        MadeBuffer mapped = makeBuffer(allocator, size, hostMemory(true));
        ASSERT_NE(mapped.buffer, VK_NULL_HANDLE);
        EXPECT_GE(mapped.info.size, size);
        EXPECT_NE(mapped.info.deviceMemory, VK_NULL_HANDLE);
        EXPECT_EQ(mapped.info.offset, 0u);
        EXPECT_NE(mapped.info.mappedData, nullptr);
        EXPECT_NE(mapped.info.propertyFlags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT, 0u);
        std::memset(mapped.info.mappedData, 0xAB, size);

        // Mapping counts: the persistent mapping outlives a map and its unmap.
        void* again = nullptr;
        ASSERT_EQ(allocator.mapMemory(mapped.allocation, &again), VK_SUCCESS);
        EXPECT_EQ(again, mapped.info.mappedData);
        allocator.unmapMemory(mapped.allocation);
        EXPECT_EQ(allocator.getAllocationInfo(mapped.allocation).mappedData, mapped.info.mappedData);

        MadeBuffer unmapped = makeBuffer(allocator, size, hostMemory(false));
        EXPECT_EQ(unmapped.info.mappedData, nullptr);
        EXPECT_EQ(allocator.getAllocationCount(), 2u);
        EXPECT_EQ(allocator.getDeviceMemoryCount(), 2u);
        allocator.destroyBuffer(mapped.buffer, mapped.allocation);
        allocator.destroyBuffer(unmapped.buffer, unmapped.allocation);
        EXPECT_EQ(allocator.getAllocationCount(), 0u);
        EXPECT_EQ(allocator.getDeviceMemoryCount(), 0u);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(MemoryAllocator, BlocksShareMemoryAndTakeFreedRangesBack)
{
    VideoHarness harness;
    MemoryAllocator& allocator = harness.getRenderer().getAllocator();
    allocator.setBlockSuballocation(true);
    allocator.setBlockSize(1 << 20);

    // Sixteen buffers of 64 KiB fill one 1 MiB block; each is mapped where its range lies.
    std::vector<MadeBuffer> buffers;
    for (int index = 0; index < 16; ++index) {
        buffers.push_back(makeBuffer(allocator, 65536, hostMemory(true)));
        std::memset(buffers.back().info.mappedData, index, 65536);
    }
    EXPECT_EQ(allocator.getDeviceMemoryCount(), 1u);
    for (std::size_t index = 0; index < buffers.size(); ++index) {
        EXPECT_EQ(buffers[index].info.deviceMemory, buffers[0].info.deviceMemory);
        EXPECT_EQ(static_cast<char*>(buffers[index].info.mappedData) - static_cast<char*>(buffers[0].info.mappedData),
                  static_cast<std::ptrdiff_t>(buffers[index].info.offset - buffers[0].info.offset));
        EXPECT_EQ(static_cast<unsigned char*>(buffers[index].info.mappedData)[65535], index);
    }

    // Two neighbours freed make one range that a buffer of twice the size fits into.
    allocator.destroyBuffer(buffers[5].buffer, buffers[5].allocation);
    allocator.destroyBuffer(buffers[6].buffer, buffers[6].allocation);
    const VkDeviceSize hole = buffers[5].info.offset;
    MadeBuffer large = makeBuffer(allocator, 131072, hostMemory(true));
    EXPECT_EQ(large.info.deviceMemory, buffers[0].info.deviceMemory);
    EXPECT_EQ(large.info.offset, hole);
    EXPECT_EQ(allocator.getDeviceMemoryCount(), 1u);

    // A full block makes a new one; more than half a block gets memory of its own.
    MadeBuffer overflow = makeBuffer(allocator, 4096, hostMemory(false));
    EXPECT_NE(overflow.info.deviceMemory, buffers[0].info.deviceMemory);
    MadeBuffer own = makeBuffer(allocator, (1 << 19) + 1, hostMemory(false));
    EXPECT_EQ(own.info.offset, 0u);
    EXPECT_EQ(allocator.getDeviceMemoryCount(), 3u);

    buffers.erase(buffers.begin() + 5, buffers.begin() + 7);
    buffers.push_back(large);
    buffers.push_back(overflow);
    buffers.push_back(own);
    for (const MadeBuffer& buffer : buffers) {
        allocator.destroyBuffer(buffer.buffer, buffer.allocation);
    }
    EXPECT_EQ(allocator.getAllocationCount(), 0u);
    // One empty block stays for the next allocation.
    EXPECT_EQ(allocator.getDeviceMemoryCount(), 1u);
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(MemoryAllocator, ImagesHoldTheirPixelsBesideBuffersInOneBlock)
{
    // Pixels go from a buffer into an image and back into another buffer; with blocks on, all
    // three share one block, so an image bound at a wrong offset, or overlapping a buffer,
    // reads back the wrong bytes.
    for (const bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "blocks" : "own allocations");
        VideoHarness harness;
        MemoryAllocator& allocator = harness.getRenderer().getAllocator();
        allocator.setBlockSuballocation(blocks);
        constexpr std::uint32_t side = 32;
        constexpr VkDeviceSize bytes = side * side * 4;

        MadeBuffer source = makeBuffer(allocator, bytes, hostMemory(true));
        VkImage image = VK_NULL_HANDLE;
        MemoryAllocation* imageAllocation = nullptr;
        AllocationInfo imageMemory;
        ASSERT_EQ(allocator.createImage(imageInfo(side), deviceMemory(), &image, &imageAllocation, &imageMemory),
                  VK_SUCCESS);
        MadeBuffer target = makeBuffer(allocator, bytes, hostMemory(true), VK_BUFFER_USAGE_TRANSFER_DST_BIT);
        VkMemoryRequirements requirements{};
        vkGetImageMemoryRequirements(harness.getRenderer().getDevice(), image, &requirements);
        EXPECT_GE(imageMemory.size, requirements.size);
        EXPECT_EQ(imageMemory.offset % requirements.alignment, 0u);
        EXPECT_NE(requirements.memoryTypeBits & (1u << imageMemory.memoryType), 0u);
        EXPECT_EQ(imageMemory.mappedData, nullptr);
        EXPECT_EQ(allocator.getDeviceMemoryCount(), blocks ? 1u : 3u);
        for (VkDeviceSize index = 0; index < bytes; ++index) {
            static_cast<std::uint8_t*>(source.info.mappedData)[index] = static_cast<std::uint8_t>(index * 7 + 1);
        }
        std::memset(target.info.mappedData, 0, bytes);

        {
            ferun::video::PrimaryCommandBuffer commands(harness.getVideo());
            commands.build();
            commands.begin();
            const VkBufferImageCopy region{0, 0, 0, {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1}, {0, 0, 0}, {side, side, 1}};
            transition(commands.getHandle(), image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
                       VK_ACCESS_TRANSFER_WRITE_BIT);
            vkCmdCopyBufferToImage(commands.getHandle(), source.buffer, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1,
                                   &region);
            transition(commands.getHandle(), image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                       VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT);
            vkCmdCopyImageToBuffer(commands.getHandle(), image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target.buffer, 1,
                                   &region);
            commands.end();
            commands.submit();
        }
        EXPECT_EQ(std::memcmp(source.info.mappedData, target.info.mappedData, bytes), 0);

        allocator.destroyImage(image, imageAllocation);
        allocator.destroyBuffer(source.buffer, source.allocation);
        allocator.destroyBuffer(target.buffer, target.allocation);
        EXPECT_EQ(allocator.getAllocationCount(), 0u);
        harness.destroyVideo();
        EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
    }
}

TEST(MemoryAllocator, HiddenHostVisibilityAndMissingMemoryTypes)
{
    VideoHarness harness;
    MemoryAllocator& allocator = harness.getRenderer().getAllocator();

    allocator.setHostVisibility(MemoryAllocator::HostVisibility::hiddenUnlessRequired);
    MadeBuffer device = makeBuffer(allocator, 4096, deviceMemory());
    EXPECT_EQ(device.info.propertyFlags & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT, 0u);
    EXPECT_NE(device.info.propertyFlags & VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, 0u);
    void* data = nullptr;
    EXPECT_EQ(allocator.mapMemory(device.allocation, &data), VK_ERROR_MEMORY_MAP_FAILED);
    EXPECT_EQ(data, nullptr);
    // Asked to stay mapped, memory that is not host-visible is simply not mapped.
    AllocationCreateInfo mappedDevice = deviceMemory();
    mappedDevice.mapped = true;
    MadeBuffer unmappable = makeBuffer(allocator, 4096, mappedDevice);
    EXPECT_EQ(unmappable.info.mappedData, nullptr);
    // Memory that must be host-visible still is.
    MadeBuffer host = makeBuffer(allocator, 4096, hostMemory(true));
    EXPECT_NE(host.info.mappedData, nullptr);

    // No memory type has the required flags: the result says so and nothing is left behind.
    allocator.setHostVisibility(MemoryAllocator::HostVisibility::hidden);
    VkBuffer buffer = reinterpret_cast<VkBuffer>(1);
    MemoryAllocation* allocation = reinterpret_cast<MemoryAllocation*>(1);
    EXPECT_EQ(allocator.createBuffer(bufferInfo(4096), hostMemory(true), &buffer, &allocation, nullptr),
              VK_ERROR_FEATURE_NOT_PRESENT);
    EXPECT_EQ(buffer, VK_NULL_HANDLE);
    EXPECT_EQ(allocation, nullptr);
    std::uint32_t type = 99;
    EXPECT_EQ(allocator.findMemoryType(~0u, hostMemory(false), &type), VK_ERROR_FEATURE_NOT_PRESENT);
    EXPECT_EQ(allocator.findMemoryType(0, deviceMemory(), &type), VK_ERROR_FEATURE_NOT_PRESENT);
    EXPECT_EQ(allocator.getAllocationCount(), 3u);

    for (const MadeBuffer& made : {device, unmappable, host}) {
        allocator.destroyBuffer(made.buffer, made.allocation);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(MemoryAllocator, ThreadsAllocateMapAndFreeAtOnce)
{
    VideoHarness harness;
    MemoryAllocator& allocator = harness.getRenderer().getAllocator();
    for (const bool blocks : {false, true}) {
        SCOPED_TRACE(blocks);
        allocator.setBlockSuballocation(blocks);
        allocator.setBlockSize(1 << 20);
        std::atomic<int> mismatches{0};
        std::vector<std::thread> threads;
        for (int thread = 0; thread < 4; ++thread) {
            threads.emplace_back([&allocator, &mismatches, thread] {
                std::vector<MadeBuffer> live;
                for (int round = 0; round < 40; ++round) {
                    MadeBuffer made;
                    const VkDeviceSize size = 256 + 512 * static_cast<VkDeviceSize>((round * 7 + thread) % 9);
                    if (allocator.createBuffer(bufferInfo(size), hostMemory(round % 2 == 0), &made.buffer,
                                               &made.allocation, &made.info) != VK_SUCCESS) {
                        ++mismatches;
                        continue;
                    }
                    void* data = nullptr;
                    if (allocator.mapMemory(made.allocation, &data) != VK_SUCCESS) {
                        ++mismatches;
                    } else {
                        std::memset(data, thread * 40 + round, size);
                        allocator.unmapMemory(made.allocation);
                    }
                    live.push_back(made);
                    if (round % 3 == 2) {
                        allocator.destroyBuffer(live.front().buffer, live.front().allocation);
                        live.erase(live.begin());
                    }
                }
                for (const MadeBuffer& made : live) {
                    allocator.destroyBuffer(made.buffer, made.allocation);
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(mismatches.load(), 0);
        EXPECT_EQ(allocator.getAllocationCount(), 0u);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}
