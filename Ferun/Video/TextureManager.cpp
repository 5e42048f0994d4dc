#include "Ferun/Video/TextureManager.h"

#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <vulkan/vulkan_core.h>

namespace ferun::video {

TextureManager::TextureManager(Video& video)
    : ResourceManager<Texture>(video, {".dds", ".ext", ".png", ".xml"}), renderer(video.getRenderer())
{
}

TextureManager::~TextureManager()
{
    clear();
    // The sets the textures (and the materials sampling them) gave back wait in the deletion
    // queue; they go before their pools. The device is idle by now.
    video.getDeletionQueue().deleteAll();
    VkDevice device = renderer.getDevice();
    if (descriptorPool != VK_NULL_HANDLE) {
        vkDestroyDescriptorPool(device, descriptorPool, nullptr);
    }
    if (descriptorSetLayout != VK_NULL_HANDLE) {
        vkDestroyDescriptorSetLayout(device, descriptorSetLayout, nullptr);
    }
}

void TextureManager::initialize()
{
    if (descriptorPool != VK_NULL_HANDLE) {
        return;
    }
    VkDevice device = renderer.getDevice();
    VkDescriptorPoolSize poolSize{};
    poolSize.type = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    poolSize.descriptorCount = maxDescriptorSets;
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
    VkDescriptorSetLayoutBinding binding{};
    binding.binding = 0;
    binding.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    binding.descriptorCount = 1;
    binding.stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;
    VkDescriptorSetLayoutCreateInfo layoutInfo{};
    layoutInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    layoutInfo.bindingCount = 1;
    layoutInfo.pBindings = &binding;
    result = vkCreateDescriptorSetLayout(device, &layoutInfo, nullptr, &descriptorSetLayout);
    if (result != VK_SUCCESS) {
        descriptorSetLayout = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create descriptor set layout.", result);
    }
}

} // namespace ferun::video
