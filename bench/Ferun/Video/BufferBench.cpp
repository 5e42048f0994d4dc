// GPU buffers on the software Vulkan driver under a virtual X server, each beside its bare
// reference in the same run:
// - a buffer built and released (memory allocator, budget) beside the raw Vulkan calls that
//   make and free a mapped buffer of the same size: at most 1.5 times;
// - a 64 MiB upload through a staging buffer beside a memcpy of the same bytes;
// - what a deferred release costs the main thread, beside releasing at once.
#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Video/Buffer.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/MemoryAllocator.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"

#include "Support/BenchVideo.h"

#include <benchmark/benchmark.h>

#include <vulkan/vulkan_core.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using ferun::bench::getVideo;

void BM_BufferBuildRelease(benchmark::State& state)
{
    ferun::video::Video& video = getVideo().get();
    video.getRenderer().getAllocator().setBlockSuballocation(state.range(1) != 0);
    ferun::video::Buffer buffer(video, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
    const auto size = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state) {
        buffer.build(size);
        benchmark::DoNotOptimize(buffer.getMappedData());
        buffer.release(true);
    }
    video.getRenderer().getAllocator().setBlockSuballocation(false);
}
BENCHMARK(BM_BufferBuildRelease)->Args({4096, 0})->Args({1 << 20, 0})->Args({4096, 1})->Args({1 << 20, 1});

// The same work with bare Vulkan: create, find host-visible coherent memory, allocate, bind,
// map; then unmap, destroy, free.
void BM_RawBufferCreateDestroy(benchmark::State& state)
{
    ferun::video::Renderer& renderer = getVideo().renderer();
    VkDevice device = renderer.getDevice();
    const VkPhysicalDeviceMemoryProperties& memory = renderer.getMemoryProperties();
    VkBufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    info.size = static_cast<VkDeviceSize>(state.range(0));
    info.usage = VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    const VkMemoryPropertyFlags wanted = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    for (auto _ : state) {
        VkBuffer buffer = VK_NULL_HANDLE;
        vkCreateBuffer(device, &info, nullptr, &buffer);
        VkMemoryRequirements requirements{};
        vkGetBufferMemoryRequirements(device, buffer, &requirements);
        VkMemoryAllocateInfo allocateInfo{};
        allocateInfo.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
        allocateInfo.allocationSize = requirements.size;
        for (std::uint32_t type = 0; type < memory.memoryTypeCount; ++type) {
            if ((requirements.memoryTypeBits & (1u << type)) != 0 &&
                (memory.memoryTypes[type].propertyFlags & wanted) == wanted) {
                allocateInfo.memoryTypeIndex = type;
                break;
            }
        }
        VkDeviceMemory deviceMemory = VK_NULL_HANDLE;
        vkAllocateMemory(device, &allocateInfo, nullptr, &deviceMemory);
        vkBindBufferMemory(device, buffer, deviceMemory, 0);
        void* data = nullptr;
        vkMapMemory(device, deviceMemory, 0, VK_WHOLE_SIZE, 0, &data);
        benchmark::DoNotOptimize(data);
        vkUnmapMemory(device, deviceMemory);
        vkDestroyBuffer(device, buffer, nullptr);
        vkFreeMemory(device, deviceMemory, nullptr);
    }
}
BENCHMARK(BM_RawBufferCreateDestroy)->Arg(4096)->Arg(1 << 20);

constexpr std::size_t uploadSize = std::size_t(64) << 20;

// The upload as a device with memory of its own does it: staging buffer, copy on a one-time
// command buffer, submission and wait.
void BM_StagingUpload64MiB(benchmark::State& state)
{
    ferun::video::Video& video = getVideo().get();
    ferun::video::MemoryAllocator& allocator = video.getRenderer().getAllocator();
    allocator.setHostVisibility(ferun::video::MemoryAllocator::HostVisibility::hiddenUnlessRequired);
    const std::vector<std::uint8_t> bytes(uploadSize, 0x5A);
    ferun::video::Buffer buffer(video, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
    for (auto _ : state) {
        ferun::video::PrimaryCommandBuffer commands(video);
        commands.setTrackingFrame(false);
        commands.build();
        commands.begin();
        buffer.buildDeviceLocal(commands, bytes.size(), bytes.data());
        commands.end();
        commands.submit();
    }
    buffer.release(true);
    allocator.setHostVisibility(ferun::video::MemoryAllocator::HostVisibility::shown);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * uploadSize));
}
BENCHMARK(BM_StagingUpload64MiB)->Unit(benchmark::kMillisecond);

void BM_Memcpy64MiB(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes(uploadSize, 0x5A);
    std::vector<std::uint8_t> target(uploadSize);
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), uploadSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * uploadSize));
}
BENCHMARK(BM_Memcpy64MiB)->Unit(benchmark::kMillisecond);

// The same copy into memory touched for the first time, as every upload's new buffers are:
// on a virtual machine the page faults cost more than the copy.
void BM_Memcpy64MiBIntoFreshMemory(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes(uploadSize, 0x5A);
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> target(new std::uint8_t[uploadSize]);
        std::memcpy(target.get(), bytes.data(), uploadSize);
        benchmark::DoNotOptimize(target.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * uploadSize));
}
BENCHMARK(BM_Memcpy64MiBIntoFreshMemory)->Unit(benchmark::kMillisecond);

constexpr int releaseBatch = 256;

// The main thread's part of a deferred release: handing the buffer over to the queue (the
// worker thread destroys it later), beside releasing it at once on the main thread.
void releaseBatchOfBuffers(benchmark::State& state, bool immediately)
{
    ferun::video::Video& video = getVideo().get();
    std::vector<std::unique_ptr<ferun::video::Buffer>> buffers;
    for (int index = 0; index < releaseBatch; ++index) {
        buffers.push_back(std::make_unique<ferun::video::Buffer>(video, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT));
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& buffer : buffers) {
            buffer->build(65536);
        }
        state.ResumeTiming();
        for (auto& buffer : buffers) {
            buffer->release(immediately);
        }
        state.PauseTiming();
        video.getRenderer().advanceToNextFrame();
        video.getRenderer().advanceToNextFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * releaseBatch);
}

void BM_DeferredRelease(benchmark::State& state) { releaseBatchOfBuffers(state, false); }
BENCHMARK(BM_DeferredRelease);

void BM_ImmediateRelease(benchmark::State& state) { releaseBatchOfBuffers(state, true); }
BENCHMARK(BM_ImmediateRelease);

// The frame advance that hands 64 released buffers to the worker thread, once per frame.
void BM_FrameAdvanceWith64Releases(benchmark::State& state)
{
    ferun::video::Video& video = getVideo().get();
    std::vector<std::unique_ptr<ferun::video::Buffer>> buffers;
    for (int index = 0; index < 64; ++index) {
        buffers.push_back(std::make_unique<ferun::video::Buffer>(video, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT));
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& buffer : buffers) {
            buffer->build(4096);
            buffer->release(false);
        }
        video.getRenderer().advanceToNextFrame();
        state.ResumeTiming();
        video.getRenderer().advanceToNextFrame();
    }
}
BENCHMARK(BM_FrameAdvanceWith64Releases);

} // namespace
