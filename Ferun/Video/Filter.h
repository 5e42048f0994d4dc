#pragma once

#include "Ferun/Core/Vector.h"

#include <array>
#include <cstddef>
#include <string>

namespace ferun::video {

class CommandBuffer;
class Framebuffer;
class Material;
class Mesh;
class Pipeline;
class RenderPass;
class Texture;
class UniformBuffer;
class UniformBufferPool;
class Video;

// A full-screen image operation: it reads textures and draws the screen quad through passes of
// its own into a target texture. Its owner calls markUsed and then render with the frame's
// primary command buffer while no render pass is open; every pass begins and ends its own.
// The render passes, framebuffers, pipelines and materials a filter makes belong to the video
// system's managers, which keep them under names made from their addresses; they are built by
// the first markUsed, so making a filter makes no Vulkan object.
class Filter {
public:
    Filter(Video& video, Texture* input, Texture* output);
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;
    virtual ~Filter() = default;

    // Builds or stamps everything the filter uses with this command buffer; the base does so
    // for its input, its output and the screen quad.
    virtual void markUsed(CommandBuffer& commandBuffer);
    virtual void render(CommandBuffer& commandBuffer) = 0;

    Texture* getInput() const { return input; }
    Texture* getOutput() const { return output; }

protected:
    // Where a pass draws, the larger corner first; see RenderPassBeginParameters.
    using Area = std::array<ferun::core::Vector, 2>;

    // A render pass of one colour attachment in the target's format, its framebuffer over the
    // target, and a pipeline for the screen quad with the named shaders: set 0 the two uniform
    // blocks (none when uniforms is false), set 1 one texture per sampled texture.
    RenderPass* createRenderPass(const Texture& target, bool clear);
    Framebuffer* createFramebuffer(Texture& target, RenderPass& renderPass);
    Pipeline* createPipeline(RenderPass& renderPass, const std::string& vertexShader,
                             const std::string& fragmentShader, std::size_t textureCount, bool uniforms = true);
    // A material of the textures in order, for a pass that samples more than one.
    Material* createMaterial(std::initializer_list<Texture*> textures);
    // The render pass, then the framebuffer, then the pipeline, each when not built; a
    // pipeline's shaders are built first when they are not.
    static void buildPass(RenderPass& renderPass, Framebuffer& framebuffer, Pipeline& pipeline);

    // Begins the pass (cleared to opaque black when it clears) and binds the pipeline.
    static void beginPass(CommandBuffer& commandBuffer, RenderPass& renderPass, Framebuffer& framebuffer,
                          Pipeline& pipeline, const Area* area = nullptr);
    // The screen quad's buffers, then one draw of it; then the pass ends.
    void drawAndEndPass(CommandBuffer& commandBuffer, RenderPass& renderPass, bool bindMesh = true);
    // The pool's next buffer, filled with the values and bound as set 0.
    template<class T>
    static void bindUniforms(CommandBuffer& commandBuffer, UniformBufferPool& pool, const T& values);

    Texture* input;
    Texture* output;
    Video* video;
    // The screen quad all filters share, from the mesh manager.
    Mesh* mesh;
};

} // namespace ferun::video
