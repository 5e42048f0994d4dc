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
    // Layout slots with lists of their own (CommandBuffer::layoutSlot 1 and up): one a
    // render-queue part, as many as the pipelines' layout copies.
    static constexpr std::uint32_t slotListCount = 63;

    UniformBufferPool(Video& video, std::uint64_t vertexSize, std::uint64_t fragmentSize, std::uint32_t frameIndex);
    ~UniformBufferPool();

    // The next buffer of the current slot, built on first need; for this frame's recording only.
    // Safe from the render-queue threads: a buffer already built costs one atomic addition.
    UniformBuffer& acquire();
    // The same for a draw recorded into commandBuffer. One that reserves takes the pool's
    // buffers reservationSize at a time and hands them out itself, so that the threads
    // recording at once do not all count on the pool's one index: the few it leaves unused at
    // the end of its recording make the slot's list that much longer. One that reserves on a
    // layout slot with a list (a render-queue part) takes from that slot's own list instead, in
    // order through the frame: each part writes the buffers it wrote the last time the frame
    // slot came round, whichever thread records it, and no index is shared. A slot's list
    // grows to the most draws recorded on it in a frame. Recordings on one layout slot never
    // run at the same time (a render-queue manager's parts take slots of their own, and
    // managers render one after another).
    UniformBuffer& acquire(CommandBuffer& commandBuffer);
    // The per-frame reset, under the manager's pool lock with no recording running.
    void setFrameIndex(std::uint32_t index);

    std::uint32_t getFrameIndex() const { return frameIndex.load(std::memory_order_relaxed); }
    std::uint32_t getNextIndex() const { return nextIndex.load(std::memory_order_relaxed); }
    std::size_t getBufferCount(std::uint32_t frame) const
    {
        return frameLists[frame].builtCount.load(std::memory_order_acquire);
    }
    // The buffers of one frame slot in the layout slots' own lists.
    std::size_t getSlotBufferCount(std::uint32_t frame) const;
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

    // One layout slot's buffers, on cache lines of their own; read and written by the thread
    // recording on the slot, by the others only between recordings.
    struct alignas(64) SlotList {
        std::array<std::vector<std::unique_ptr<UniformBuffer>>, frameCount> frames;
        // The next buffer of the current slot's list.
        std::uint32_t next = 0;
    };

    UniformBuffer& acquireOwn(std::uint32_t slot);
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
    // Made by the first draw recorded on their slot.
    std::array<std::unique_ptr<SlotList>, slotListCount> slotLists;
    std::uint64_t vertexUniformsSize;
    Video& video;
};

} // namespace ferun::video
