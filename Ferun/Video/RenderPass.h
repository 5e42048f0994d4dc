#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/Core/XMLResource.h"
#include "Ferun/Video/TextureFormat.h"

#include <array>
#include <cstdint>
#include <vector>

typedef struct VkRenderPass_T* VkRenderPass;

namespace ferun::video {

class CommandBuffer;
class Framebuffer;
class Video;

// What a render pass is begun with.
struct RenderPassBeginParameters {
    std::array<float, 4> clearColor{0, 0, 0, 0};
    CommandBuffer& commandBuffer;
    // 0 inline, 1 secondary command buffers.
    std::uint32_t subpassContents = 0;
    Framebuffer& framebuffer;
    // The larger corner first, the smaller second; null for the whole framebuffer.
    const std::array<ferun::core::Vector, 2>* area = nullptr;
};

// A Vulkan render pass of one subpass over a list of attachments. Every pass leaves its
// attachments ready to be sampled, and a pass that keeps an attachment expects it so, so
// passes chain without transitions of their own; only the swap chain's pass ends ready for
// presentation. Depth is cleared to 0 (pipelines keep the greater depth).
class RenderPass : public ferun::core::XMLResource {
public:
    struct Attachment {
        bool clear = true;
        TextureFormat format = TextureFormat::Undefined;
    };

    RenderPass(Video& video, const std::string& name, const std::filesystem::path& path);
    ~RenderPass() override;

    void load() override;
    void build() override;
    void release() override;
    void deserializeNode(const Node& node) override;

    void begin(const RenderPassBeginParameters& parameters);
    void end(CommandBuffer& commandBuffer);

    const std::vector<Attachment>& getAttachments() const { return attachments; }
    void setAttachments(std::vector<Attachment> list) { attachments = std::move(list); }
    VkRenderPass getHandle() const { return renderPass; }
    // The swap chain's pass ends its attachments ready for presentation.
    bool isPresenting() const { return presenting; }
    void setPresenting(bool value) { presenting = value; }

private:
    std::vector<Attachment> attachments;
    bool presenting = false;
    VkRenderPass renderPass = nullptr;
    Video& video;
};

} // namespace ferun::video
