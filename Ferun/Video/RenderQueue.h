#pragma once

#include "Ferun/Core/Box.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Video/Renderable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferun::video {

class Framebuffer;
class Video;

// The renderables drawn this frame into one framebuffer with its render pass. The scene
// appends items (after their markUsed) before its manager renders; the manager empties the
// list every frame. Its own pipeline, uniform buffer and mesh apply to the whole queue: they
// are bound before the items, which may bind their own. A queue without a framebuffer draws
// its items with no render pass open, so that they can run passes of their own (filters).
// A long list may be recorded in consecutive parts on several threads, each part into a
// secondary command buffer of the recording thread's that starts with the queue's bind.
class RenderQueue : public Renderable {
public:
    RenderQueue(Video& video, const std::string& name);
    ~RenderQueue() override;

    // Every item's bind, then its render, in list order. Final: a queue that draws more than
    // its items does it in renderItems, which every part goes through.
    void render(CommandBuffer& commandBuffer) final;
    // The items from first up to end: each one's bind, then its render, in list order.
    virtual void renderItems(CommandBuffer& commandBuffer, std::size_t first, std::size_t end);

    const std::string& getName() const { return name; }

    std::int32_t priority = 0;
    ferun::core::Color clearColor{0, 0, 0, 1};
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
