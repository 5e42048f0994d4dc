#include "Ferun/Video/UniformBufferPool.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Video/CommandBuffer.h"

namespace ferun::video {

UniformBufferPool::UniformBufferPool(Video& video, std::uint64_t vertexSize, std::uint64_t fragmentSize,
                                     std::uint32_t frameIndex)
    : frameIndex(frameIndex % frameCount), fragmentUniformsSize(fragmentSize), vertexUniformsSize(vertexSize),
      video(video)
{
}

UniformBufferPool::~UniformBufferPool() = default;

UniformBuffer& UniformBufferPool::acquire() { return get(nextIndex.fetch_add(1, std::memory_order_relaxed)); }

UniformBuffer& UniformBufferPool::acquire(CommandBuffer& commandBuffer)
{
    if (!commandBuffer.reservesUniformBuffers) {
        return acquire();
    }
    if (commandBuffer.layoutSlot != 0 && commandBuffer.layoutSlot <= slotListCount) {
        return acquireOwn(commandBuffer.layoutSlot - 1);
    }
    CommandBuffer::UniformReservation* reservation = nullptr;
    for (CommandBuffer::UniformReservation& entry : commandBuffer.uniformReservations) {
        if (entry.pool == this || entry.pool == nullptr) {
            reservation = &entry;
            break;
        }
    }
    if (reservation == nullptr) {
        // More pools than entries: the first entry's remainder is given up.
        reservation = &commandBuffer.uniformReservations.front();
    }
    if (reservation->pool != this || reservation->next == reservation->end) {
        reservation->pool = this;
        reservation->next = nextIndex.fetch_add(reservationSize, std::memory_order_relaxed);
        reservation->end = reservation->next + reservationSize;
    }
    return get(reservation->next++);
}

UniformBuffer& UniformBufferPool::acquireOwn(std::uint32_t slot)
{
    std::unique_ptr<SlotList>& list = slotLists[slot];
    if (!list) {
        list = std::make_unique<SlotList>();
    }
    std::vector<std::unique_ptr<UniformBuffer>>& buffers = list->frames[frameIndex.load(std::memory_order_relaxed)];
    if (list->next == buffers.size()) {
        FERUN_ASSERT_MSG(buffers.size() < maxBufferCount, "Too many uniform buffers of one shape in a frame.");
        auto made = std::make_unique<UniformBuffer>(video);
        {
            std::lock_guard<std::mutex> lock(mutex);
            made->build(vertexUniformsSize, fragmentUniformsSize);
            made->buildDescriptorSet();
        }
        buffers.push_back(std::move(made));
    }
    return *buffers[list->next++];
}

std::size_t UniformBufferPool::getSlotBufferCount(std::uint32_t frame) const
{
    std::size_t count = 0;
    for (const std::unique_ptr<SlotList>& list : slotLists) {
        if (list) {
            count += list->frames[frame].size();
        }
    }
    return count;
}

UniformBuffer& UniformBufferPool::get(std::uint32_t index)
{
    FrameList& list = frameLists[frameIndex.load(std::memory_order_relaxed)];
    if (index >= list.builtCount.load(std::memory_order_acquire)) {
        grow(list, index);
    }
    return *(*list.blocks[index / blockSize])[index % blockSize];
}

void UniformBufferPool::grow(FrameList& list, std::uint32_t index)
{
    std::lock_guard<std::mutex> lock(mutex);
    FERUN_ASSERT_MSG(index < maxBufferCount, "Too many uniform buffers of one shape in a frame.");
    for (std::uint32_t next = list.builtCount.load(std::memory_order_relaxed); next <= index; ++next) {
        std::unique_ptr<Block>& block = list.blocks[next / blockSize];
        if (!block) {
            block = std::make_unique<Block>();
        }
        // Kept in its block before it is built, so a failed build leaves nothing unowned; the
        // next request builds it again.
        std::unique_ptr<UniformBuffer>& buffer = (*block)[next % blockSize];
        if (!buffer) {
            buffer = std::make_unique<UniformBuffer>(video);
        }
        buffer->build(vertexUniformsSize, fragmentUniformsSize);
        buffer->buildDescriptorSet();
        list.builtCount.store(next + 1, std::memory_order_release);
    }
}

void UniformBufferPool::setFrameIndex(std::uint32_t index)
{
    std::lock_guard<std::mutex> lock(mutex);
    frameIndex.store(index % frameCount, std::memory_order_relaxed);
    nextIndex.store(0, std::memory_order_relaxed);
    for (std::unique_ptr<SlotList>& list : slotLists) {
        if (list) {
            list->next = 0;
        }
    }
}

} // namespace ferun::video
