#pragma once

#include "Ferun/Video/UniformBufferPool.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

typedef struct VkDescriptorPool_T* VkDescriptorPool;
typedef struct VkDescriptorSetLayout_T* VkDescriptorSetLayout;

namespace ferun::video {

class Renderer;
class Video;

// One pool of uniform buffers for every shape of Uniforms record (its vertex and fragment
// sizes), and the descriptor pool and set layout all uniform buffers share: binding 0 the
// vertex stage's block, binding 1 the fragment stage's.
class UniformBufferManager {
public:
    static constexpr std::uint32_t maxDescriptorSets = 100000;

    explicit UniformBufferManager(Video& video);
    UniformBufferManager(const UniformBufferManager&) = delete;
    UniformBufferManager& operator=(const UniformBufferManager&) = delete;
    // The pools first (their buffers give their sets back), then the descriptor pool and layout.
    ~UniformBufferManager();

    // Makes the descriptor pool and layout once the device exists; later calls do nothing.
    void initialize();

    // The pool of T's shape, made on first request; all types of one shape share it. Callers
    // look it up once and keep it. Safe from any thread.
    template<class T>
    UniformBufferPool& getPool()
    {
        static_assert(T::getFragmentUniformsSize() < 65536, "the fragment size fits the key's low 16 bits");
        return getPool(T::getVertexUniformsSize(), T::getFragmentUniformsSize());
    }
    UniformBufferPool& getPool(std::uint64_t vertexSize, std::uint64_t fragmentSize);

    static constexpr std::uint64_t getKey(std::uint64_t vertexSize, std::uint64_t fragmentSize)
    {
        return vertexSize << 16 | fragmentSize;
    }

    // The per-frame reset: every pool hands out its slot's buffers from the first again.
    void setFrameIndex(std::uint32_t index);

    VkDescriptorPool getDescriptorPool() const { return descriptorPool; }
    VkDescriptorSetLayout getDescriptorSetLayout() const { return descriptorSetLayout; }
    std::mutex& getDescriptorMutex() { return descriptorMutex; }
    std::size_t getPoolCount();

private:
    std::uint32_t frameIndex = 0;
    VkDescriptorPool descriptorPool = nullptr;
    std::mutex descriptorMutex;
    VkDescriptorSetLayout descriptorSetLayout = nullptr;
    Renderer& renderer;
    std::unordered_map<std::uint64_t, std::unique_ptr<UniformBufferPool>> pools;
    std::mutex poolMutex;
    Video& video;
};

} // namespace ferun::video
