#include "Ferun/Video/UniformBufferPool.h"

namespace ferun::video {

UniformBufferPool::UniformBufferPool(Video& video, std::uint64_t vertexSize, std::uint64_t fragmentSize,
                                     std::uint32_t frameIndex)
    : frameIndex(frameIndex), fragmentUniformsSize(fragmentSize), vertexUniformsSize(vertexSize), video(video)
{
}

UniformBuffer& UniformBufferPool::acquire()
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::unique_ptr<UniformBuffer>>& list = frameLists[frameIndex];
    while (nextIndex >= list.size()) {
        // Kept in the list before it is built, so a failed build leaves nothing unowned.
        list.push_back(std::make_unique<UniformBuffer>(video));
        list.back()->build(vertexUniformsSize, fragmentUniformsSize);
        list.back()->buildDescriptorSet();
    }
    return *list[nextIndex++];
}

void UniformBufferPool::setFrameIndex(std::uint32_t index)
{
    std::lock_guard<std::mutex> lock(mutex);
    frameIndex = index % frameCount;
    nextIndex = 0;
}

} // namespace ferun::video
