#include "Ferun/Video/Material.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/XMLLoader.h"
#include "Ferun/Video/CommandBuffer.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/DescriptorSetDeletable.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Resource.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <boost/property_tree/ptree.hpp>
#include <vulkan/vulkan_core.h>

#include <algorithm>

namespace ferun::video {

Material::Material(Video& video, const std::string& name, const std::filesystem::path& path)
    : ferun::core::XMLResource(name, path), materialManager(video.getMaterialManager()), video(video)
{
}

Material::~Material() { release(); }

void Material::load()
{
    unload();
    ferun::core::XMLLoader("material").load(static_cast<ferun::core::Resource&>(*this));
    ferun::core::Resource::load();
}

void Material::unload()
{
    std::vector<Texture*>().swap(textures);
    ferun::core::Resource::unload();
}

void Material::deserializeNode(const Node& node)
{
    if (node.first != "textures") {
        XMLResource::deserializeNode(node);
        return;
    }
    // A second list adds to the first.
    for (const Node& child : node.second) {
        if (child.first == "texture") {
            textures.push_back(&video.getTextureManager().get(child.second.get<std::string>("<xmlattr>.name"), true));
        }
    }
}

void Material::build()
{
    ferun::video::Resource::record(video, [this](CommandBuffer& commandBuffer) { build(commandBuffer); });
}

void Material::build(CommandBuffer& commandBuffer)
{
    release();
    if (textures.empty()) {
        return;
    }
    const auto count = static_cast<std::uint32_t>(textures.size());
    VkDevice device = video.getRenderer().getDevice();
    {
        std::lock_guard<std::mutex> lock(materialManager.getMutex());
        materialManager.initialize(count);
        VkDescriptorPool pool = materialManager.getDescriptorPool(count);
        VkDescriptorSetLayout layout = materialManager.getDescriptorSetLayout(count);
        VkDescriptorSetAllocateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
        info.descriptorPool = pool;
        info.descriptorSetCount = 1;
        info.pSetLayouts = &layout;
        VkDescriptorSet set = VK_NULL_HANDLE;
        const VkResult result = vkAllocateDescriptorSets(device, &info, &set);
        if (result != VK_SUCCESS) {
            FERUN_VULKAN_THROW("Failed to allocate descriptor set.", result);
        }
        descriptorPool = pool;
        descriptorSetLayout = layout;
        descriptorSet = set;
    }
    std::vector<VkDescriptorImageInfo> images(count);
    std::vector<VkWriteDescriptorSet> writes(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        Texture* texture = textures[index];
        FERUN_ASSERT_MSG(texture != nullptr, "textures[" + std::to_string(index) + "]");
        if (!texture->isBuilt()) {
            texture->build(commandBuffer);
        }
        images[index].sampler = texture->getSampler();
        images[index].imageView = texture->getImageView();
        images[index].imageLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
        writes[index].sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        writes[index].dstSet = descriptorSet;
        writes[index].dstBinding = index;
        writes[index].descriptorCount = 1;
        writes[index].descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
        writes[index].pImageInfo = &images[index];
    }
    vkUpdateDescriptorSets(device, count, writes.data(), 0, nullptr);
    FERUN_ASSERT(getPath().empty() || loaded);
    built = true;
    stampTextures(commandBuffer);
}

void Material::release()
{
    if (descriptorSet != VK_NULL_HANDLE && descriptorPool != VK_NULL_HANDLE) {
        // A frame in flight may still bind the set: it goes back to its pool once those frames
        // are done.
        video.getDeletionQueue().add(std::make_unique<DescriptorSetDeletable>(
            video.getRenderer().getDevice(), descriptorPool, descriptorSet, materialManager.getMutex()));
        descriptorSet = VK_NULL_HANDLE;
        descriptorSetLayout = VK_NULL_HANDLE;
        descriptorPool = VK_NULL_HANDLE;
    }
    built = false;
}

void Material::markUsed(CommandBuffer& commandBuffer)
{
    if (!built) {
        build(commandBuffer);
        return;
    }
    stampTextures(commandBuffer);
}

void Material::markUsed()
{
    if (!built) {
        build();
        return;
    }
    PrimaryCommandBuffer* frame = video.getRenderer().getCurrentCommandBuffer();
    if (frame != nullptr) {
        stampTextures(*frame);
    }
}

void Material::stampTextures(const CommandBuffer& commandBuffer)
{
    if (!commandBuffer.isTrackingFrame()) {
        return;
    }
    const std::uint64_t frame = video.getRenderer().getFrameNumber();
    for (Texture* texture : textures) {
        if (texture != nullptr) {
            texture->setLastUsedFrame(frame);
        }
    }
}

void Material::bind(CommandBuffer& commandBuffer)
{
    if (commandBuffer.boundMaterial == this) {
        return;
    }
    FERUN_ASSERT(commandBuffer.boundPipeline != nullptr);
    vkCmdBindDescriptorSets(commandBuffer.getHandle(), VK_PIPELINE_BIND_POINT_GRAPHICS,
                            commandBuffer.boundPipeline->getPipelineLayout(commandBuffer.layoutSlot), 1, 1, &descriptorSet,
                            0, nullptr);
    commandBuffer.boundMaterial = this;
    commandBuffer.boundTexture = nullptr;
}

bool Material::hasTexture(const Texture* texture) const
{
    return std::find(textures.begin(), textures.end(), texture) != textures.end();
}

} // namespace ferun::video
