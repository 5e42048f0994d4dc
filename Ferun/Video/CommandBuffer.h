#pragma once

#include "Ferun/Core/Deletable.h"
#include "Ferun/Video/VulkanForward.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ferun::video {

class CommandMemory;
class Framebuffer;
class Material;
class Mesh;
class Pipeline;
class RenderPass;
class Renderer;
class Texture;
class UniformBufferPool;
class Video;

// One Vulkan command buffer with a command pool of its own, so that no two threads ever
// share a pool. The driver makes the pool's commands in memory kept from one recording to the
// next (CommandMemory): the buffer's own, or the recording thread's. It remembers the current
// render pass and framebuffer and what was bound last, so that binding the same pipeline,
// material, texture or mesh twice in one recording records one bind. Used by one thread at a
// time.
class CommandBuffer {
public:
    static constexpr std::uint32_t primaryLevel = 0;
    static constexpr std::uint32_t secondaryLevel = 1;

    CommandBuffer(Video& video, std::uint32_t level);
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;
    // Frees the buffer and its pool, then the deletables (copes with a half-done build).
    ~CommandBuffer();

    // (Re)creates the pool on the graphics queue family and allocates the buffer; the
    // deletables stay.
    void build();
    // Resets the pool as a whole.
    void reset();
    // Ends recording; the current pass and framebuffer and the bound objects are forgotten.
    void end();

    VkCommandBuffer getHandle() const { return handle; }
    std::uint32_t getLevel() const { return level; }
    RenderPass* getRenderPass() const { return renderPass; }
    Framebuffer* getFramebuffer() const { return framebuffer; }
    // Written by the render pass's begin; the pass's end clears them and the bind caches.
    void setRenderPass(RenderPass* pass, Framebuffer* target)
    {
        renderPass = pass;
        framebuffer = target;
    }
    void clearBindings();
    // Between begin and end.
    bool isRecording() const { return recording; }

    // True for the frames' buffers and secondaries: resources used with it are stamped with
    // the frame, and temporary objects made while recording go to the deletion queue. One-time
    // buffers that build resources clear it, and keep their temporary objects until submit.
    bool isTrackingFrame() const { return tracksFrame; }
    void setTrackingFrame(bool tracks) { tracksFrame = tracks; }
    // Kept until the buffer has executed (submit) or is destroyed.
    void addDeletable(std::unique_ptr<ferun::core::Deletable> deletable);
    std::size_t getDeletableCount() const { return deletables.size(); }

    Video& getVideo() const { return video; }

    // Where the driver makes this buffer's commands: the buffer's own memory, which its resets
    // free, whichever thread records it.
    CommandMemory* getCurrentCommandMemory() const { return ownCommandMemory.get(); }

    // Which of the bound pipeline's layout copies sets are bound through (Pipeline). Buffers
    // recorded at the same time on different threads take different slots; 0 by default.
    std::uint32_t layoutSlot = 0;

    // Uniform buffers taken from a pool ahead of this recording's draws (UniformBufferPool),
    // only while reservesUniformBuffers is set; end forgets them.
    struct UniformReservation {
        UniformBufferPool* pool = nullptr;
        std::uint32_t next = 0;
        std::uint32_t end = 0;
    };
    bool reservesUniformBuffers = false;
    std::array<UniformReservation, 4> uniformReservations{};

    // The bind caches; each resource's bind reads and writes its own.
    Material* boundMaterial = nullptr;
    Mesh* boundMesh = nullptr;
    Pipeline* boundPipeline = nullptr;
    Texture* boundTexture = nullptr;

protected:
    void destroyDeletables();

    VkCommandBuffer handle = nullptr;
    VkCommandPool commandPool = nullptr;
    // Outlives the pool, which allocates from it.
    std::unique_ptr<CommandMemory> ownCommandMemory;
    Framebuffer* framebuffer = nullptr;
    std::uint32_t level;
    RenderPass* renderPass = nullptr;
    bool recording = false;
    Renderer& renderer;
    std::vector<std::unique_ptr<ferun::core::Deletable>> deletables;
    bool tracksFrame = true;
    Video& video;
};

} // namespace ferun::video
