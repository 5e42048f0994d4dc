#include "Ferun/Video/SecondaryCommandBuffer.h"

#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/VulkanError.h"

#include <vulkan/vulkan_core.h>

namespace ferun::video {

SecondaryCommandBuffer::SecondaryCommandBuffer(Video& video) : CommandBuffer(video, secondaryLevel) {}

void SecondaryCommandBuffer::begin(Framebuffer& target)
{
    VkCommandBufferInheritanceInfo inheritance{};
    inheritance.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_INHERITANCE_INFO;
    inheritance.renderPass = target.getRenderPass()->getHandle();
    inheritance.subpass = 0;
    inheritance.framebuffer = target.getHandle();
    VkCommandBufferBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    beginInfo.flags = VK_COMMAND_BUFFER_USAGE_RENDER_PASS_CONTINUE_BIT | VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    beginInfo.pInheritanceInfo = &inheritance;
    const VkResult result = vkBeginCommandBuffer(handle, &beginInfo);
    if (result != VK_SUCCESS) {
        FERUN_VULKAN_THROW("Failed to begin command buffer.", result);
    }
    recording = true;
    setRenderPass(target.getRenderPass(), &target);
}

} // namespace ferun::video
