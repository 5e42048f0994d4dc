#pragma once

#include "Ferun/Video/UniformBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ferun::video {

class Video;

// The uniform buffers of one shape of Uniforms record: one list per frame in flight, handed
// out in order during a frame and from the start again when that frame slot comes round, once
// its fence says the GPU is done with them. Lists only grow, to the most draws of the shape
// one frame has recorded.
class UniformBufferPool {
public:
    static constexpr std::uint32_t frameCount = 2;

    UniformBufferPool(Video& video, std::uint64_t vertexSize, std::uint64_t fragmentSize, std::uint32_t frameIndex);

    // The next buffer of the current slot, built on first need; for this frame's recording only.
    // Safe from the render-queue threads.
    UniformBuffer& acquire();
    // The per-frame reset, under the manager's pool lock with no recording running.
    void setFrameIndex(std::uint32_t index);

    std::uint32_t getFrameIndex() const { return frameIndex; }
    std::uint32_t getNextIndex() const { return nextIndex; }
    std::size_t getBufferCount(std::uint32_t frame) const { return frameLists[frame].size(); }
    std::uint64_t getVertexUniformsSize() const { return vertexUniformsSize; }
    std::uint64_t getFragmentUniformsSize() const { return fragmentUniformsSize; }

private:
    std::uint32_t frameIndex;
    std::uint32_t nextIndex = 0;
    std::uint64_t fragmentUniformsSize;
    std::mutex mutex;
    std::array<std::vector<std::unique_ptr<UniformBuffer>>, frameCount> frameLists;
    std::uint64_t vertexUniformsSize;
    Video& video;
};

} // namespace ferun::video
