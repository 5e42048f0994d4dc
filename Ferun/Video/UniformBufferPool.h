#pragma once

#include "Ferun/Video/UniformBuffer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ferun::video {

class CommandBuffer;
class Video;

// The uniform buffers of one shape of Uniforms record: one list per frame in flight, handed
// out in order during a frame and from the start again when that frame slot comes round, once
// its fence says the GPU is done with them. Lists only grow, to the most draws of the shape
// one frame has recorded.
class UniformBufferPool {
public:
    static constexpr std::uint32_t frameCount = 2;
    // The buffers of one slot are kept in blocks that never move, so that a recording thread
    // can read a built buffer while another builds the next ones.
    static constexpr std::uint32_t blockSize = 256;
    static constexpr std::uint32_t maxBufferCount = 200000;
    // A buffer that reserves takes this many consecutive buffers at a time.
    static constexpr std::uint32_t reservationSize = 16;
    // Recording threads with lists of their own (CommandBuffer::layoutSlot 1 and up).
    static constexpr std::uint32_t threadListCount = 16;

    UniformBufferPool(Video& video, std::uint64_t vertexSize, std::uint64_t fragmentSize, std::uint32_t frameIndex);
    ~UniformBufferPool();

    // The next buffer of the current slot, built on first need; for this frame's recording only.
    // Safe from the render-queue threads: a buffer already built costs one atomic addition.
    UniformBuffer& acquire();
    // The same for a draw recorded into commandBuffer. One that reserves takes the pool's
    // buffers reservationSize at a time and hands them out itself, so that the threads
    // recording at once do not all count on the pool's one index: the few it leaves unused at
    // the end of its recording make the slot's list that much longer. One that reserves on a
    // recording thread's layout slot (a render-queue part) takes from that thread's own list
    // instead, in order through the frame: each thread writes the buffers it wrote the last
    // time the slot came round, and no index is shared. A thread's list grows to the most
    // draws it has recorded in a frame of the slot. Recordings on one layout slot never run at
    // the same time (a render-queue manager's threads take slots of their own, and managers
    // render one after another).
    UniformBuffer& acquire(CommandBuffer& commandBuffer);
    // The per-frame reset, under the manager's pool lock with no recording running.
    void setFrameIndex(std::uint32_t index);

    std::uint32_t getFrameIndex() const { return frameIndex.load(std::memory_order_relaxed); }
    std::uint32_t getNextIndex() const { return nextIndex.load(std::memory_order_relaxed); }
    std::size_t getBufferCount(std::uint32_t frame) const
    {
        return frameLists[frame].builtCount.load(std::memory_order_acquire);
    }
    // The buffers of one slot in the recording threads' own lists.
    std::size_t getThreadBufferCount(std::uint32_t frame) const;
    std::uint64_t getVertexUniformsSize() const { return vertexUniformsSize; }
    std::uint64_t getFragmentUniformsSize() const { return fragmentUniformsSize; }

private:
    using Block = std::array<std::unique_ptr<UniformBuffer>, blockSize>;
    struct FrameList {
        // Written under the mutex; a buffer below builtCount (published with release) is
        // built and stays where it is.
        std::array<std::unique_ptr<Block>, (maxBufferCount + blockSize - 1) / blockSize> blocks;
        std::atomic<std::uint32_t> builtCount{0};
    };

    // One recording thread's buffers, on cache lines of their own; read and written by that
    // thread while it records, by the others only between frames.
    struct alignas(64) ThreadList {
        std::array<std::vector<std::unique_ptr<UniformBuffer>>, frameCount> frames;
        // The next buffer of the current slot's list.
        std::uint32_t next = 0;
    };

    UniformBuffer& acquireOwn(std::uint32_t thread);
    // The current slot's buffer at index, built first when it is not.
    UniformBuffer& get(std::uint32_t index);
    // Builds the slot's buffers up to and including index.
    void grow(FrameList& list, std::uint32_t index);

    // Read by every draw; written between frames only.
    std::atomic<std::uint32_t> frameIndex;
    // Counted on by the recording threads a reservation at a time, on a cache line of its own so
    // that their additions do not take the line that every draw reads frameIndex from.
    alignas(64) std::atomic<std::uint32_t> nextIndex{0};
    alignas(64) std::uint64_t fragmentUniformsSize;
    std::mutex mutex;
    std::array<FrameList, frameCount> frameLists;
    // Made by their thread on its first draw.
    std::array<std::unique_ptr<ThreadList>, threadListCount> threadLists;
    std::uint64_t vertexUniformsSize;
    Video& video;
};

} // namespace ferun::video
