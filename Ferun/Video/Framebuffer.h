#pragma once

#include "Ferun/Core/XMLResource.h"

#include <algorithm>
#include <cstdint>
#include <vector>

typedef struct VkFramebuffer_T* VkFramebuffer;

namespace ferun::video {

class RenderPass;
class Texture;
class Video;

// Textures bound as the attachments of one render pass. Its size is the smallest width and
// the smallest height among them. A released attachment releases the framebuffer; its owner
// builds it again.
class Framebuffer : public ferun::core::XMLResource {
public:
    Framebuffer(Video& video, const std::string& name, const std::filesystem::path& path);
    ~Framebuffer() override;

    void load() override;
    // Builds unbuilt attachments first, except the swap chain's images, which the swap chain
    // owns.
    void build() override;
    void release() override;
    void deserializeNode(const Node& node) override;

    bool hasAttachment(const Texture* texture) const
    {
        return std::find(attachments.begin(), attachments.end(), texture) != attachments.end();
    }
    const std::vector<Texture*>& getAttachments() const { return attachments; }
    void setAttachments(std::vector<Texture*> list) { attachments = std::move(list); }
    RenderPass* getRenderPass() const { return renderPass; }
    void setRenderPass(RenderPass* pass) { renderPass = pass; }
    VkFramebuffer getHandle() const { return framebuffer; }
    std::uint32_t getWidth() const { return width; }
    std::uint32_t getHeight() const { return height; }

private:
    std::vector<Texture*> attachments;
    VkFramebuffer framebuffer = nullptr;
    std::uint32_t height = 0;
    RenderPass* renderPass = nullptr;
    Video& video;
    std::uint32_t width = 0;
};

} // namespace ferun::video
