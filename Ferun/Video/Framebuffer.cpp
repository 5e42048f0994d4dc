#include "Ferun/Video/Framebuffer.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/XMLLoader.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"

#include <boost/property_tree/ptree.hpp>
#include <vulkan/vulkan_core.h>

#include <limits>

namespace ferun::video {

Framebuffer::Framebuffer(Video& video, const std::string& name, const std::filesystem::path& path)
    : ferun::core::XMLResource(name, path), video(video)
{
}

Framebuffer::~Framebuffer() { release(); }

void Framebuffer::load()
{
    unload();
    ferun::core::XMLLoader("framebuffer").load(static_cast<ferun::core::Resource&>(*this));
    ferun::core::Resource::load();
}

void Framebuffer::deserializeNode(const Node& node)
{
    if (node.first == "attachments") {
        std::vector<Texture*> list;
        for (const Node& child : node.second) {
            if (child.first == "<xmlattr>") {
                continue;
            }
            if (child.first != "attachment") {
                Serializable::deserializeNode(node);
                continue;
            }
            list.push_back(&video.getTextureManager().get(child.second.get<std::string>("<xmlattr>.texture"), true));
        }
        attachments = std::move(list);
    } else if (node.first == "renderPass") {
        renderPass = &video.getRenderPassManager().get(getNodeText(node), true);
    } else {
        XMLResource::deserializeNode(node);
    }
}

void Framebuffer::build()
{
    FERUN_ASSERT(renderPass);
    // Without attachments there is no size to give the framebuffer.
    FERUN_ASSERT_MSG(!attachments.empty(), "Framebuffer \"" + name + "\" has no attachments.");
    release();
    float smallestWidth = std::numeric_limits<float>::max();
    float smallestHeight = std::numeric_limits<float>::max();
    std::vector<VkImageView> views;
    for (Texture* texture : attachments) {
        FERUN_ASSERT(texture);
        if (!texture->isBuilt() && !renderPass->isPresenting()) {
            texture->build();
        }
        smallestWidth = std::min(smallestWidth, texture->getSize().x);
        smallestHeight = std::min(smallestHeight, texture->getSize().y);
        views.push_back(texture->getImageView());
    }
    VkFramebufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
    info.renderPass = renderPass->getHandle();
    info.attachmentCount = static_cast<std::uint32_t>(views.size());
    info.pAttachments = views.data();
    info.width = static_cast<std::uint32_t>(smallestWidth);
    info.height = static_cast<std::uint32_t>(smallestHeight);
    info.layers = 1;
    const VkResult result = vkCreateFramebuffer(video.getRenderer().getDevice(), &info, nullptr, &framebuffer);
    if (result != VK_SUCCESS) {
        framebuffer = VK_NULL_HANDLE;
        FERUN_VULKAN_THROW("Failed to create framebuffer.", result);
    }
    width = info.width;
    height = info.height;
    ferun::core::Resource::build();
}

void Framebuffer::release()
{
    if (framebuffer != VK_NULL_HANDLE) {
        vkDestroyFramebuffer(video.getRenderer().getDevice(), framebuffer, nullptr);
        framebuffer = VK_NULL_HANDLE;
    }
    built = false;
}

} // namespace ferun::video
