#include "Ferun/Video/MaterialManager.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <vulkan/vulkan_core.h>

namespace ferun::video {

MaterialManager::MaterialManager(Video& video)
    : ResourceManager<Material>(video, {".ext", ".xml"}), renderer(video.getRenderer())
{
}

MaterialManager::~MaterialManager()
{
    clear();
    // The sets the materials gave back wait in the deletion queue; they go before their pools.
    // The device is idle by now.
    video.getDeletionQueue().deleteAll();
    VkDevice device = renderer.getDevice();
    for (VkDescriptorPool pool : descriptorPools) {
        if (pool != VK_NULL_HANDLE) {
            vkDestroyDescriptorPool(device, pool, nullptr);
        }
    }
    for (VkDescriptorSetLayout layout : descriptorSetLayouts) {
        if (layout != VK_NULL_HANDLE) {
            vkDestroyDescriptorSetLayout(device, layout, nullptr);
        }
    }
}

void MaterialManager::initialize(std::uint32_t count)
{
    FERUN_ASSERT(count >= 1);
    if (descriptorPools.size() < count) {
        descriptorPools.resize(count, VK_NULL_HANDLE);
        descriptorSetLayouts.resize(count, VK_NULL_HANDLE);
    }
    VkDevice device = renderer.getDevice();
    VkDescriptorPool& pool = descriptorPools[count - 1];
    if (pool == VK_NULL_HANDLE) {
        VkDescriptorPoolSize poolSize{};
        poolSize.type = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
        poolSize.descriptorCount = count * maxDescriptorSets;
        VkDescriptorPoolCreateInfo poolInfo{};
        poolInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
        poolInfo.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
        poolInfo.maxSets = maxDescriptorSets;
        poolInfo.poolSizeCount = 1;
        poolInfo.pPoolSizes = &poolSize;
        const VkResult result = vkCreateDescriptorPool(device, &poolInfo, nullptr, &pool);
        if (result != VK_SUCCESS) {
            // Left empty, so the next material of this count tries again.
            pool = VK_NULL_HANDLE;
            FERUN_VULKAN_THROW("Failed to create descriptor pool.", result);
        }
    }
    // Made even when the pool exists: a layout refused before is tried again, never left empty.
    VkDescriptorSetLayout& layout = descriptorSetLayouts[count - 1];
    if (layout == VK_NULL_HANDLE) {
        std::vector<VkDescriptorSetLayoutBinding> bindings(count);
        for (std::uint32_t index = 0; index < count; ++index) {
            bindings[index].binding = index;
            bindings[index].descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
            bindings[index].descriptorCount = 1;
            bindings[index].stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
        }
        VkDescriptorSetLayoutCreateInfo layoutInfo{};
        layoutInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
        layoutInfo.bindingCount = count;
        layoutInfo.pBindings = bindings.data();
        const VkResult result = vkCreateDescriptorSetLayout(device, &layoutInfo, nullptr, &layout);
        if (result != VK_SUCCESS) {
            layout = VK_NULL_HANDLE;
            FERUN_VULKAN_THROW("Failed to create descriptor set layout.", result);
        }
    }
}

} // namespace ferun::video
