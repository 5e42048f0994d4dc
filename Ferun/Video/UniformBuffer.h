#pragma once

#include "Ferun/Core/Exception.h"
#include "Ferun/Video/Buffer.h"

#include <cstdint>
#include <cstring>

typedef struct VkDescriptorSet_T* VkDescriptorSet;

namespace ferun::video {

class CommandBuffer;
class Renderer;
class UniformBufferManager;
class Video;

// A draw's shader constants: a host-visible, mapped buffer for the vertex stage's block and
// one for the fragment stage's, bound together as descriptor set 0. Filled from a Uniforms
// record: a plain type T whose vertex part of T::getVertexUniformsSize() bytes comes first and
// whose fragment part of T::getFragmentUniformsSize() bytes starts at the next multiple of 4;
// a stage without constants has a part of one byte.
class UniformBuffer {
public:
    explicit UniformBuffer(Video& video);
    UniformBuffer(const UniformBuffer&) = delete;
    UniformBuffer& operator=(const UniformBuffer&) = delete;
    ~UniformBuffer();

    // Both buffers of the sizes set, mapped, and the set that binds them.
    void build(std::uint64_t vertexSize, std::uint64_t fragmentSize);
    void buildDescriptorSet();
    // Frees the set and both buffers at once; sizes back to 0.
    void release();

    // Two size checks against constants of T and two copies into coherent memory: no lock, no
    // allocation. A record of another shape fails before anything is written.
    template<class T>
    void update(const T& values)
    {
        FERUN_ASSERT(vertexUniformsSize == T::getVertexUniformsSize());
        FERUN_ASSERT(fragmentUniformsSize == T::getFragmentUniformsSize());
        static_assert(fragmentOffset<T>() + T::getFragmentUniformsSize() <= sizeof(T),
                      "a Uniforms record holds both of its parts");
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&values);
        std::memcpy(vertexUniformsBuffer.getMappedData(), bytes, T::getVertexUniformsSize());
        std::memcpy(fragmentUniformsBuffer.getMappedData(), bytes + fragmentOffset<T>(), T::getFragmentUniformsSize());
    }

    // The set as set 0 with the layout of the pipeline bound last; never skipped.
    void bind(CommandBuffer& commandBuffer) const;

    // Where T's fragment part starts: the first multiple of 4 at or after the vertex part.
    template<class T>
    static constexpr std::uint64_t fragmentOffset()
    {
        return (T::getVertexUniformsSize() + 3) / 4 * 4;
    }

    VkDescriptorSet getDescriptorSet() const { return descriptorSet; }
    const Buffer& getVertexUniformsBuffer() const { return vertexUniformsBuffer; }
    const Buffer& getFragmentUniformsBuffer() const { return fragmentUniformsBuffer; }
    std::uint64_t getVertexUniformsSize() const { return vertexUniformsSize; }
    std::uint64_t getFragmentUniformsSize() const { return fragmentUniformsSize; }

private:
    VkDescriptorSet descriptorSet = nullptr;
    Buffer fragmentUniformsBuffer;
    std::uint64_t fragmentUniformsSize = 0;
    Renderer& renderer;
    UniformBufferManager& uniformBufferManager;
    Buffer vertexUniformsBuffer;
    std::uint64_t vertexUniformsSize = 0;
};

} // namespace ferun::video
