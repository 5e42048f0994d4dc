#pragma once

#include "Ferun/Core/Box.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Video/Renderable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferun::video {

class Framebuffer;
class SecondaryCommandBuffer;
class Video;

// The renderables drawn this frame into one framebuffer with its render pass. The scene
// appends items (after their markUsed) before its manager renders; the manager empties the
// list every frame. Its own pipeline, uniform buffer and mesh apply to the whole queue: they
// are bound before the items, which may bind their own. A queue without a framebuffer draws
// its items with no render pass open, so that they can run passes of their own (filters).
class RenderQueue : public Renderable {
public:
    RenderQueue(Video& video, const std::string& name);
    ~RenderQueue() override;

    // Every item's bind, then its render, in list order.
    void render(CommandBuffer& commandBuffer) override;

    const std::string& getName() const { return name; }
    // The queue's secondary command buffer of a frame in flight; null without a framebuffer.
    SecondaryCommandBuffer* getCommandBuffer(std::uint32_t frame) const { return commandBuffers[frame].get(); }

    std::int32_t priority = 0;
    ferun::core::Color clearColor{0, 0, 0, 1};
    std::array<std::unique_ptr<SecondaryCommandBuffer>, 2> commandBuffers;
    bool enabled = true;
    Framebuffer* framebuffer = nullptr;
    // The drawing rectangle (viewport, scissor and render area); none is the whole framebuffer.
    std::optional<ferun::core::Box> area;
    std::vector<Renderable*> items;

private:
    std::string name;
    Video& video;
};

} // namespace ferun::video
