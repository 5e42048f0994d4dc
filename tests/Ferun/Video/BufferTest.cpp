#include "Ferun/Video/Buffer.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/MemoryAllocator.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"

#include "Support/ExceptionChain.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <vulkan/vulkan_core.h>

#include <chrono>
#include <cstring>
#include <thread>

using ferun::test::VideoHarness;
using ferun::video::Buffer;
using ferun::video::MemoryAllocator;
using ferun::video::PrimaryCommandBuffer;
using ferun::video::Video;

namespace {

std::vector<std::uint8_t> pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t index = 0; index < size; ++index) {
        bytes[index] = static_cast<std::uint8_t>(index * 31 + index / 251);
    }
    return bytes;
}

// Copies the buffer into a host-visible one on a one-time command buffer and returns its bytes.
std::vector<std::uint8_t> readBack(Video& video, const Buffer& source)
{
    Buffer target(video, VK_BUFFER_USAGE_TRANSFER_DST_BIT);
    target.build(source.getSize());
    PrimaryCommandBuffer commands(video);
    commands.build();
    commands.begin();
    VkBufferMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER;
    barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.buffer = source.getHandle();
    barrier.size = VK_WHOLE_SIZE;
    vkCmdPipelineBarrier(commands.getHandle(), VK_PIPELINE_STAGE_TRANSFER_BIT | VK_PIPELINE_STAGE_ALL_COMMANDS_BIT,
                         VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 1, &barrier, 0, nullptr);
    VkBufferCopy copy{};
    copy.size = source.getSize();
    vkCmdCopyBuffer(commands.getHandle(), source.getHandle(), target.getHandle(), 1, &copy);
    commands.end();
    commands.submit();
    const auto* bytes = static_cast<const std::uint8_t*>(target.getMappedData());
    std::vector<std::uint8_t> result(bytes, bytes + source.getSize());
    target.release(true);
    return result;
}

// The deletion queue's worker destroys on its own time: waits for the count to fall.
bool waitForAllocations(const MemoryAllocator& allocator, std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (allocator.getAllocationCount() != count) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace

TEST(Buffer, HostBufferCountsItsAllocatedSizeAndRebuildsInPlace)
{
    VideoHarness harness;
    Video& video = harness.getVideo();
    ferun::video::MemoryBudget& budget = video.getMemoryBudget();
    MemoryAllocator& allocator = video.getRenderer().getAllocator();
    {
        Buffer buffer(video, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
        EXPECT_FALSE(buffer.isBuilt());
        buffer.build(1000);
        EXPECT_EQ(buffer.getSize(), 1000u);
        EXPECT_GE(buffer.getAllocatedSize(), 1000u);
        EXPECT_EQ(budget.getUsed(), buffer.getAllocatedSize());
        ASSERT_NE(buffer.getMappedData(), nullptr);
        std::memset(buffer.getMappedData(), 7, 1000);

        // A second build frees the first buffer at once.
        buffer.build(50000);
        EXPECT_EQ(allocator.getAllocationCount(), 1u);
        EXPECT_EQ(budget.getUsed(), buffer.getAllocatedSize());
        buffer.release(true);
        EXPECT_FALSE(buffer.isBuilt());
        EXPECT_EQ(buffer.getSize(), 0u);
        EXPECT_EQ(budget.getUsed(), 0u);
        EXPECT_EQ(allocator.getAllocationCount(), 0u);
        // Releasing what is not built does nothing.
        buffer.release(true);
        buffer.release(false);
        EXPECT_EQ(video.getDeletionQueue().getWaitingCount(), 0u);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Buffer, DeviceLocalUploadsDirectlyOrThroughStaging)
{
    VideoHarness harness;
    Video& video = harness.getVideo();
    MemoryAllocator& allocator = video.getRenderer().getAllocator();
    const std::vector<std::uint8_t> bytes = pattern(100000);
    const VkBufferUsageFlags usage = VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_SRC_BIT;

    // The software driver's memory is host-visible: the bytes are copied in, nothing staged.
    {
        Buffer buffer(video, usage);
        PrimaryCommandBuffer upload(video);
        upload.setTrackingFrame(false);
        upload.build();
        upload.begin();
        buffer.buildDeviceLocal(upload, bytes.size(), bytes.data());
        EXPECT_EQ(upload.getDeletableCount(), 0u);
        EXPECT_EQ(allocator.getAllocationCount(), 1u);
        upload.end();
        upload.submit();
        EXPECT_EQ(readBack(video, buffer), bytes);
        buffer.release(true);
    }

    // Memory of the device's own: the staging buffer lives until the one-time buffer ran.
    allocator.setHostVisibility(MemoryAllocator::HostVisibility::hiddenUnlessRequired);
    {
        Buffer buffer(video, usage);
        PrimaryCommandBuffer upload(video);
        upload.setTrackingFrame(false);
        upload.build();
        upload.begin();
        buffer.buildDeviceLocal(upload, bytes.size(), bytes.data());
        EXPECT_EQ(buffer.getMappedData(), nullptr);
        EXPECT_EQ(upload.getDeletableCount(), 1u);
        EXPECT_EQ(allocator.getAllocationCount(), 2u);
        // Staging memory is not counted.
        EXPECT_EQ(video.getMemoryBudget().getUsed(), buffer.getAllocatedSize());
        upload.end();
        upload.submit();
        EXPECT_EQ(upload.getDeletableCount(), 0u);
        EXPECT_EQ(allocator.getAllocationCount(), 1u);
        EXPECT_EQ(readBack(video, buffer), bytes);
        buffer.release(true);
    }

    // On a frame's command buffer the staging buffer waits in the deletion queue instead.
    {
        Buffer buffer(video, usage);
        PrimaryCommandBuffer frame(video);
        frame.build();
        frame.begin();
        buffer.buildDeviceLocal(frame, bytes.size(), bytes.data());
        EXPECT_EQ(frame.getDeletableCount(), 0u);
        EXPECT_EQ(video.getDeletionQueue().getWaitingCount(), 1u);
        frame.end();
        frame.submit();
        EXPECT_EQ(readBack(video, buffer), bytes);
        video.getRenderer().advanceToNextFrame();
        video.getRenderer().advanceToNextFrame();
        EXPECT_TRUE(waitForAllocations(allocator, 1));
        buffer.release(true);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Buffer, DeferredReleaseIsDestroyedAtTheSecondFrameAdvance)
{
    VideoHarness harness;
    Video& video = harness.getVideo();
    ferun::video::Renderer& renderer = video.getRenderer();
    MemoryAllocator& allocator = renderer.getAllocator();
    ferun::video::MemoryBudget& budget = video.getMemoryBudget();

    Buffer first(video, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
    Buffer second(video, VK_BUFFER_USAGE_INDEX_BUFFER_BIT);
    first.build(4096);
    second.build(8192);
    const std::uint64_t firstSize = first.getAllocatedSize();
    const std::uint64_t used = budget.getUsed();
    first.release(false);
    EXPECT_FALSE(first.isBuilt());
    // Still counted and alive: a frame in flight may use it.
    EXPECT_EQ(budget.getUsed(), used);
    renderer.advanceToNextFrame();
    // Released in the other frame slot: it waits one advance longer than the first.
    second.release(false);
    EXPECT_EQ(allocator.getAllocationCount(), 2u);
    EXPECT_EQ(budget.getUsed(), used);

    renderer.advanceToNextFrame();
    EXPECT_TRUE(waitForAllocations(allocator, 1));
    EXPECT_EQ(budget.getUsed(), used - firstSize);
    renderer.advanceToNextFrame();
    EXPECT_TRUE(waitForAllocations(allocator, 0));
    EXPECT_EQ(budget.getUsed(), 0u);
    EXPECT_EQ(renderer.getFrameNumber(), 4u);
    EXPECT_EQ(renderer.getCurrentFrame(), 1u);
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Buffer, FailuresNameTheResultAndCountNothing)
{
    VideoHarness harness;
    Video& video = harness.getVideo();
    MemoryAllocator& allocator = video.getRenderer().getAllocator();
    Buffer host(video, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    host.build(1024);

    // No memory can be host-visible now: the built buffer is gone, nothing counted.
    allocator.setHostVisibility(MemoryAllocator::HostVisibility::hidden);
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { host.build(1024); }),
                                      ": Failed to create buffer. -8 VK_ERROR_FEATURE_NOT_PRESENT."));
    EXPECT_FALSE(host.isBuilt());
    EXPECT_EQ(host.getAllocatedSize(), 0u);

    // A staged upload whose staging buffer fails leaves no half-made buffer behind.
    {
        Buffer device(video, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
        PrimaryCommandBuffer upload(video);
        upload.setTrackingFrame(false);
        upload.build();
        upload.begin();
        const std::vector<std::uint8_t> bytes = pattern(64);
        EXPECT_TRUE(ferun::test::endsWith(
            ferun::test::messageOf([&] { device.buildDeviceLocal(upload, bytes.size(), bytes.data()); }),
            ": Failed to create buffer. -8 VK_ERROR_FEATURE_NOT_PRESENT."));
        EXPECT_FALSE(device.isBuilt());
        EXPECT_EQ(upload.getDeletableCount(), 0u);
        upload.end();
    }
    EXPECT_EQ(video.getMemoryBudget().getUsed(), 0u);
    EXPECT_EQ(allocator.getAllocationCount(), 0u);
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Buffer, LeftBuiltItGoesThroughTheQueueAndDiesWithTheVideoSystem)
{
    VideoHarness harness;
    {
        Buffer forgotten(harness.getVideo(), VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
        forgotten.build(4096);
        Buffer released(harness.getVideo(), VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
        released.build(4096);
        released.release(false);
    }
    EXPECT_EQ(harness.getVideo().getDeletionQueue().getWaitingCount(), 2u);
    // The video system empties the queue while the budget and the device still exist; the
    // validation layer reports every buffer or memory left when the device goes.
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}
