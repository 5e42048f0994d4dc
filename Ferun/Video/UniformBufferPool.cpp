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
}

} // namespace ferun::video
