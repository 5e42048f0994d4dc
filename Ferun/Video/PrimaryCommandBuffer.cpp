#include "Ferun/Video/PrimaryCommandBuffer.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/SecondaryCommandBuffer.h"
#include "Ferun/Video/VulkanError.h"

#include <vulkan/vulkan_core.h>

#include <mutex>

namespace ferun::video {

PrimaryCommandBuffer::PrimaryCommandBuffer(Video& video) : CommandBuffer(video, primaryLevel) {}

void PrimaryCommandBuffer::begin()
{
    VkCommandBufferBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    beginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    const VkResult result = vkBeginCommandBuffer(handle, &beginInfo);
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to begin command buffer.", result);
    }
    recording = true;
}

void PrimaryCommandBuffer::execute(const std::vector<SecondaryCommandBuffer*>& commandBuffers)
{
    if (commandBuffers.empty()) {
        return;
    }
    std::vector<VkCommandBuffer> handles;
    handles.reserve(commandBuffers.size());
    for (const SecondaryCommandBuffer* commandBuffer : commandBuffers) {
        // A secondary is executed only once its recording has ended.
        FERUN_ASSERT(!commandBuffer->isRecording());
        handles.push_back(commandBuffer->getHandle());
    }
    vkCmdExecuteCommands(handle, static_cast<std::uint32_t>(handles.size()), handles.data());
    // What the secondaries bound is unknown to this buffer's bookkeeping.
    clearBindings();
}

void PrimaryCommandBuffer::submit()
{
    VkDevice device = renderer.getDevice();
    VkFenceCreateInfo fenceInfo{};
    fenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    VkFence fence = VK_NULL_HANDLE;
    VkResult result = vkCreateFence(device, &fenceInfo, nullptr, &fence);
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to create fence.", result);
    }

    VkSubmitInfo submitInfo{};
    submitInfo.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submitInfo.commandBufferCount = 1;
    submitInfo.pCommandBuffers = &handle;
    {
        // Scoped: a failed submission must not leave the queue locked for every other thread.
        std::lock_guard<std::mutex> lock(renderer.getQueueMutex());
        result = vkQueueSubmit(renderer.getGraphicsQueue(), 1, &submitInfo, fence);
    }
    if (result != VK_SUCCESS) {
        vkDestroyFence(device, fence, nullptr);
        FERUN_VULKAN_THROW("Failed to submit queue.", result);
    }
    // Waited for without the queue lock: other threads may submit meanwhile.
    // A hung device throws here: neither the fence nor the temporary objects it may still read
    // are destroyed, and the failure ends normal operation anyway.
    renderer.waitForFence(fence, "Failed to wait for fence.");
    vkDestroyFence(device, fence, nullptr);
    destroyDeletables();
}

} // namespace ferun::video
