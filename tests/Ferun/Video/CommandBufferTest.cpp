#include "Ferun/Video/Buffer.h"
#include "Ferun/Video/BufferDeletable.h"
#include "Ferun/Video/MemoryAllocator.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/SecondaryCommandBuffer.h"

#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <vulkan/vulkan_core.h>

#include <thread>

using ferun::test::VideoHarness;
using ferun::video::Buffer;
using ferun::video::PrimaryCommandBuffer;
using ferun::video::Video;

namespace {

// A one-time buffer that fills the buffer with the value, submitted and waited for.
void fill(Video& video, const Buffer& buffer, std::uint32_t value)
{
    PrimaryCommandBuffer commands(video);
    commands.build();
    commands.begin();
    vkCmdFillBuffer(commands.getHandle(), buffer.getHandle(), 0, VK_WHOLE_SIZE, value);
    commands.end();
    commands.submit();
}

} // namespace

TEST(CommandBuffer, RebuildsSubmitsAndLetsItsTemporaryObjectsGo)
{
    VideoHarness harness;
    Video& video = harness.getVideo();
    ferun::video::MemoryAllocator& allocator = video.getRenderer().getAllocator();
    {
        // Built twice, and a secondary beside it: the validation layer reports every pool or
        // buffer still alive when the device goes.
        PrimaryCommandBuffer primary(video);
        primary.build();
        primary.build();
        ferun::video::SecondaryCommandBuffer secondary(video);
        secondary.build();
        secondary.reset();
        EXPECT_EQ(secondary.getLevel(), 1u);

        Buffer target(video, VK_BUFFER_USAGE_TRANSFER_DST_BIT);
        target.build(256);
        primary.setTrackingFrame(false);
        primary.begin();
        vkCmdFillBuffer(primary.getHandle(), target.getHandle(), 0, VK_WHOLE_SIZE, 0x01020304u);
        primary.boundMesh = reinterpret_cast<ferun::video::Mesh*>(&target);
        primary.end();
        // Recording ended: the bind caches are forgotten.
        EXPECT_EQ(primary.boundMesh, nullptr);
        EXPECT_EQ(primary.getRenderPass(), nullptr);

        // A temporary object the recording made waits for the submission, then goes.
        VkBufferCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
        info.size = 128;
        info.usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
        ferun::video::AllocationCreateInfo memory;
        memory.requiredFlags = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
        VkBuffer staging = VK_NULL_HANDLE;
        ferun::video::MemoryAllocation* allocation = nullptr;
        ASSERT_EQ(allocator.createBuffer(info, memory, &staging, &allocation, nullptr), VK_SUCCESS);
        primary.addDeletable(std::make_unique<ferun::video::BufferDeletable>(0, allocation, allocator, staging,
                                                                              video.getMemoryBudget()));
        EXPECT_EQ(allocator.getAllocationCount(), 2u);
        primary.submit();
        EXPECT_EQ(primary.getDeletableCount(), 0u);
        EXPECT_EQ(allocator.getAllocationCount(), 1u);
        EXPECT_EQ(static_cast<const std::uint32_t*>(target.getMappedData())[63], 0x01020304u);

        // Reset and recorded again, like a frame's buffer.
        primary.reset();
        primary.begin();
        vkCmdFillBuffer(primary.getHandle(), target.getHandle(), 0, VK_WHOLE_SIZE, 7u);
        primary.end();
        primary.submit();
        EXPECT_EQ(static_cast<const std::uint32_t*>(target.getMappedData())[0], 7u);
        target.release(true);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(CommandBuffer, ThreadsSubmitThroughTheQueueLock)
{
    VideoHarness harness;
    Video& video = harness.getVideo();
    {
        std::vector<std::unique_ptr<Buffer>> buffers;
        for (int thread = 0; thread < 4; ++thread) {
            buffers.push_back(std::make_unique<Buffer>(video, VK_BUFFER_USAGE_TRANSFER_DST_BIT));
            buffers.back()->build(1024);
        }
        // The validation layer's thread checks report any two threads in the queue at once.
        std::vector<std::thread> threads;
        for (int thread = 0; thread < 4; ++thread) {
            threads.emplace_back([&video, &buffers, thread] {
                for (std::uint32_t round = 1; round <= 15; ++round) {
                    fill(video, *buffers[static_cast<std::size_t>(thread)],
                         round * 16 + static_cast<std::uint32_t>(thread));
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (std::size_t thread = 0; thread < buffers.size(); ++thread) {
            EXPECT_EQ(static_cast<const std::uint32_t*>(buffers[thread]->getMappedData())[255], 15u * 16 + thread);
            buffers[thread]->release(true);
        }
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}
