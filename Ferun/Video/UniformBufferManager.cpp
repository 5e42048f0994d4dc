#include "Ferun/Video/UniformBufferManager.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <vulkan/vulkan_core.h>

namespace ferun::video {

UniformBufferManager::UniformBufferManager(Video& video) : renderer(video.getRenderer()), video(video) {}

UniformBufferManager::~UniformBufferManager()
{
    pools.clear();
    VkDevice device = renderer.getDevice();
    if (descriptorPool != VK_NULL_HANDLE) {
        vkDestroyDescriptorPool(device, descriptorPool, nullptr);
    }
    if (descriptorSetLayout != VK_NULL_HANDLE) {
        vkDestroyDescriptorSetLayout(device, descriptorSetLayout, nullptr);
    }
}

void UniformBufferManager::initialize()
{
    if (descriptorPool != VK_NULL_HANDLE) {
        return;
    }
    VkDevice device = renderer.getDevice();
    VkDescriptorPoolSize poolSize{};
    poolSize.type = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
    poolSize.descriptorCount = 2 * maxDescriptorSets;
    VkDescriptorPoolCreateInfo poolInfo{};
    poolInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    poolInfo.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
    poolInfo.maxSets = maxDescriptorSets;
    poolInfo.poolSizeCount = 1;
    poolInfo.pPoolSizes = &poolSize;
    VkResult result = vkCreateDescriptorPool(device, &poolInfo, nullptr, &descriptorPool);
    if (result != VK_SUCCESS) {
        descriptorPool = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create descriptor pool.", result);
    }
    VkDescriptorSetLayoutBinding bindings[2]{};
    bindings[0].binding = 0;
    bindings[0].descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
    bindings[0].descriptorCount = 1;
    bindings[0].stageFlags = VK_SHADER_STAGE_VERTEX_BIT;
    bindings[1].binding = 1;
    bindings[1].descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
    bindings[1].descriptorCount = 1;
    bindings[1].stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
    VkDescriptorSetLayoutCreateInfo layoutInfo{};
    layoutInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    layoutInfo.bindingCount = 2;
    layoutInfo.pBindings = bindings;
    result = vkCreateDescriptorSetLayout(device, &layoutInfo, nullptr, &descriptorSetLayout);
    if (result != VK_SUCCESS) {
        descriptorSetLayout = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create descriptor set layout.", result);
    }
}

UniformBufferPool& UniformBufferManager::getPool(std::uint64_t vertexSize, std::uint64_t fragmentSize)
{
    // A larger fragment size would reach into the vertex size's bits of the key.
    FERUN_ASSERT(fragmentSize < 65536);
    std::lock_guard<std::mutex> lock(poolMutex);
    std::unique_ptr<UniformBufferPool>& pool = pools[getKey(vertexSize, fragmentSize)];
    if (!pool) {
        pool = std::make_unique<UniformBufferPool>(video, vertexSize, fragmentSize, frameIndex);
    }
    return *pool;
}

void UniformBufferManager::setFrameIndex(std::uint32_t index)
{
    std::lock_guard<std::mutex> lock(poolMutex);
    frameIndex = index;
    for (auto& entry : pools) {
        entry.second->setFrameIndex(index);
    }
}

std::size_t UniformBufferManager::getPoolCount()
{
    std::lock_guard<std::mutex> lock(poolMutex);
    return pools.size();
}

} // namespace ferun::video
