#include "Ferun/Video/RenderPass.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/XMLLoader.h"
#include "Ferun/Video/CommandBuffer.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <boost/property_tree/ptree.hpp>
#include <vulkan/vulkan_core.h>

namespace ferun::video {

RenderPass::RenderPass(Video& video, const std::string& name, const std::filesystem::path& path)
    : ferun::core::XMLResource(name, path), video(video)
{
}

RenderPass::~RenderPass() { release(); }

void RenderPass::load()
{
    unload();
    ferun::core::XMLLoader("renderPass").load(static_cast<ferun::core::Resource&>(*this));
    ferun::core::Resource::load();
}

void RenderPass::deserializeNode(const Node& node)
{
    if (node.first != "attachments") {
        XMLResource::deserializeNode(node);
        return;
    }
    std::vector<Attachment> list;
    for (const Node& child : node.second) {
        if (child.first == "<xmlattr>") {
            continue;
        }
        if (child.first != "attachment") {
            Serializable::deserializeNode(node);
            continue;
        }
        Attachment attachment;
        attachment.clear = child.second.get<bool>("<xmlattr>.clear", true);
        attachment.format = Texture::getFormatFromName(child.second.get<std::string>("<xmlattr>.format"));
        list.push_back(attachment);
    }
    attachments = std::move(list);
}

void RenderPass::build()
{
    FERUN_ASSERT_MSG(!attachments.empty(), "Render pass \"" + name + "\" has no attachments.");
    release();
    std::vector<VkAttachmentReference> colorReferences;
    std::vector<VkAttachmentReference> depthAttachmentReferences;
    std::vector<VkAttachmentDescription> descriptions;
    for (std::uint32_t index = 0; index < attachments.size(); ++index) {
        const Attachment& attachment = attachments[index];
        if (attachment.format == TextureFormat::D32Sfloat) {
            depthAttachmentReferences.push_back({index, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL});
        } else {
            colorReferences.push_back({index, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL});
        }
        VkAttachmentDescription description{};
        description.format = static_cast<VkFormat>(attachment.format);
        description.samples = VK_SAMPLE_COUNT_1_BIT;
        description.loadOp = attachment.clear ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_LOAD;
        description.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
        description.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
        description.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
        description.initialLayout =
            attachment.clear ? VK_IMAGE_LAYOUT_UNDEFINED : VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
        description.finalLayout =
            presenting ? VK_IMAGE_LAYOUT_PRESENT_SRC_KHR : VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
        descriptions.push_back(description);
    }
    FERUN_ASSERT(depthAttachmentReferences.size() <= 1);

    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = static_cast<std::uint32_t>(colorReferences.size());
    subpass.pColorAttachments = colorReferences.empty() ? nullptr : colorReferences.data();
    subpass.pDepthStencilAttachment = depthAttachmentReferences.empty() ? nullptr : depthAttachmentReferences.data();

    VkSubpassDependency dependencies[2]{};
    for (VkSubpassDependency& dependency : dependencies) {
        dependency.dependencyFlags = VK_DEPENDENCY_BY_REGION_BIT;
        dependency.srcStageMask = VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT |
                                  VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT |
                                  VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
        dependency.dstStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT |
                                  VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT |
                                  VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
        dependency.srcAccessMask =
            VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
        dependency.dstAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_READ_BIT |
                                   VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT |
                                   VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT |
                                   VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    }
    dependencies[0].srcSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[0].dstSubpass = 0;
    dependencies[1].srcSubpass = 0;
    dependencies[1].dstSubpass = VK_SUBPASS_EXTERNAL;

    VkRenderPassCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    info.attachmentCount = static_cast<std::uint32_t>(descriptions.size());
    info.pAttachments = descriptions.data();
    info.subpassCount = 1;
    info.pSubpasses = &subpass;
    info.dependencyCount = 2;
    info.pDependencies = dependencies;
    const VkResult result = vkCreateRenderPass(video.getRenderer().getDevice(), &info, nullptr, &renderPass);
    if (result != VK_SUCCESS) {
        renderPass = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create render pass.", result);
    }
    ferun::core::Resource::build();
}

void RenderPass::release()
{
    if (renderPass != VK_NULL_HANDLE) {
        vkDestroyRenderPass(video.getRenderer().getDevice(), renderPass, nullptr);
        renderPass = VK_NULL_HANDLE;
    }
    built = false;
}

void RenderPass::begin(const RenderPassBeginParameters& parameters)
{
    FERUN_ASSERT_MSG(parameters.framebuffer.isBuilt(), parameters.framebuffer.getName());
    CommandBuffer& commandBuffer = parameters.commandBuffer;
    if (commandBuffer.getRenderPass() != nullptr) {
        FERUN_ASSERT_MSG(!parameters.commandBuffer.getRenderPass(),
                         "Cannot begin render pass \"" + name + "\" due to render pass \"" +
                             commandBuffer.getRenderPass()->getName() + "\" already started.");
    }
    const std::vector<Texture*>& targets = parameters.framebuffer.getAttachments();
    VkRect2D area{};
    if (parameters.area != nullptr) {
        const ferun::core::Vector& larger = (*parameters.area)[0];
        const ferun::core::Vector& smaller = (*parameters.area)[1];
        area.offset = {static_cast<std::int32_t>(smaller.x), static_cast<std::int32_t>(smaller.y)};
        area.extent = {static_cast<std::uint32_t>(larger.x - smaller.x),
                       static_cast<std::uint32_t>(larger.y - smaller.y)};
    } else {
        // The framebuffer's own size: the smallest of its attachments, which is what it covers.
        area.extent = {parameters.framebuffer.getWidth(), parameters.framebuffer.getHeight()};
    }
    std::vector<VkClearValue> clearValues(targets.size());
    for (std::size_t index = 0; index < targets.size(); ++index) {
        if (targets[index]->getFormat() == TextureFormat::D32Sfloat) {
            clearValues[index].depthStencil = {0.0f, 0};
        } else {
            for (std::size_t channel = 0; channel < 4; ++channel) {
                clearValues[index].color.float32[channel] = parameters.clearColor[channel];
            }
        }
    }
    VkRenderPassBeginInfo info{};
    info.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    info.renderPass = renderPass;
    info.framebuffer = parameters.framebuffer.getHandle();
    info.renderArea = area;
    info.clearValueCount = static_cast<std::uint32_t>(clearValues.size());
    info.pClearValues = clearValues.data();
    Renderer& renderer = video.getRenderer();
    if (renderer.isPassTiming()) {
        renderer.onPassBegun(commandBuffer, name);
    }
    vkCmdBeginRenderPass(commandBuffer.getHandle(), &info, static_cast<VkSubpassContents>(parameters.subpassContents));
    commandBuffer.setRenderPass(this, &parameters.framebuffer);
    if (parameters.subpassContents == VK_SUBPASS_CONTENTS_INLINE) {
        VkViewport viewport{};
        viewport.x = static_cast<float>(area.offset.x);
        viewport.y = static_cast<float>(area.offset.y);
        viewport.width = static_cast<float>(area.extent.width);
        viewport.height = static_cast<float>(area.extent.height);
        viewport.minDepth = 0;
        viewport.maxDepth = 1;
        vkCmdSetViewport(commandBuffer.getHandle(), 0, 1, &viewport);
        vkCmdSetScissor(commandBuffer.getHandle(), 0, 1, &area);
    }
}

void RenderPass::end(CommandBuffer& commandBuffer)
{
    vkCmdEndRenderPass(commandBuffer.getHandle());
    Renderer& renderer = video.getRenderer();
    if (renderer.isPassTiming()) {
        renderer.onPassEnded(commandBuffer);
    }
    commandBuffer.setRenderPass(nullptr, nullptr);
    commandBuffer.clearBindings();
}

} // namespace ferun::video
