#include "Ferun/Video/UniformBuffer.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Video/CommandBuffer.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <vulkan/vulkan_core.h>

#include <exception>

namespace ferun::video {

UniformBuffer::UniformBuffer(Video& video)
    : fragmentUniformsBuffer(video, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT), renderer(video.getRenderer()),
      uniformBufferManager(video.getUniformBufferManager()), vertexUniformsBuffer(video, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT)
{
}

UniformBuffer::~UniformBuffer()
{
    try {
        release();
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING(std::string("Could not release a uniform buffer: ") + exception.what());
    }
}

void UniformBuffer::build(std::uint64_t vertexSize, std::uint64_t fragmentSize)
{
    release();
    vertexUniformsSize = vertexSize;
    fragmentUniformsSize = fragmentSize;
    vertexUniformsBuffer.build(vertexSize);
    fragmentUniformsBuffer.build(fragmentSize);
}

void UniformBuffer::buildDescriptorSet()
{
    VkDescriptorSetLayout layout = uniformBufferManager.getDescriptorSetLayout();
    VkDescriptorSetAllocateInfo allocateInfo{};
    allocateInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    allocateInfo.descriptorPool = uniformBufferManager.getDescriptorPool();
    allocateInfo.descriptorSetCount = 1;
    allocateInfo.pSetLayouts = &layout;
    VkResult result;
    {
        std::lock_guard<std::mutex> lock(uniformBufferManager.getDescriptorMutex());
        result = vkAllocateDescriptorSets(renderer.getDevice(), &allocateInfo, &descriptorSet);
    }
    if (result != VK_SUCCESS) {
        descriptorSet = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to allocate descriptor set.", result);
    }
    VkDescriptorBufferInfo buffers[2]{};
    buffers[0].buffer = vertexUniformsBuffer.getHandle();
    buffers[0].range = vertexUniformsSize;
    buffers[1].buffer = fragmentUniformsBuffer.getHandle();
    buffers[1].range = fragmentUniformsSize;
    VkWriteDescriptorSet writes[2]{};
    for (std::uint32_t binding = 0; binding < 2; ++binding) {
        writes[binding].sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        writes[binding].dstSet = descriptorSet;
        writes[binding].dstBinding = binding;
        writes[binding].descriptorCount = 1;
        writes[binding].descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
        writes[binding].pBufferInfo = &buffers[binding];
    }
    vkUpdateDescriptorSets(renderer.getDevice(), 2, writes, 0, nullptr);
}

void UniformBuffer::release()
{
    if (descriptorSet != VK_NULL_HANDLE) {
        VkResult result;
        {
            std::lock_guard<std::mutex> lock(uniformBufferManager.getDescriptorMutex());
            result = vkFreeDescriptorSets(renderer.getDevice(), uniformBufferManager.getDescriptorPool(), 1, &descriptorSet);
        }
        descriptorSet = VK_NULL_HANDLE;
        if (result != VK_SUCCESS) {
            FERUN_VULKAN_THROW("Failed to free descriptor set.", result);
        }
    }
    vertexUniformsBuffer.release(true);
    fragmentUniformsBuffer.release(true);
    vertexUniformsSize = 0;
    fragmentUniformsSize = 0;
}

void UniformBuffer::bind(CommandBuffer& commandBuffer) const
{
    FERUN_ASSERT(commandBuffer.boundPipeline);
    vkCmdBindDescriptorSets(commandBuffer.getHandle(), VK_PIPELINE_BIND_POINT_GRAPHICS,
                            commandBuffer.boundPipeline->getPipelineLayout(commandBuffer.layoutSlot), 0, 1, &descriptorSet,
                            0, nullptr);
}

} // namespace ferun::video
