#pragma once

#include <memory>

namespace ferun::core {
class BlueprintManager;
class Core;
} // namespace ferun::core
namespace ferun::input {
class Input;
}

namespace ferun::video {

class AnimationManager;
class DeletionQueue;
class Display;
class FontManager;
class FramebufferManager;
class MaterialManager;
class MeshManager;
class PipelineManager;
class RenderPassManager;
class ShaderManager;
class TextureManager;
class UniformBufferManager;
class MemoryBudget;
class Renderer;
class WindowSystem;

// The video system: the window, the Vulkan renderer, the deletion queue and the memory
// budget. Every GPU object reaches its siblings through it. Created once during start-up,
// after the input system, and destroyed once at shut-down.
class Video {
public:
    // Builds the members in order: blueprint manager, display (the window system starts and
    // the monitors are listed; no window yet), renderer (layers listed; no Vulkan object
    // yet), memory budget, deletion queue, then the GPU resource managers (empty). A member that fails takes the ones made before it
    // down again. The window system is GLFW unless a test brings its own.
    Video(ferun::core::Core& core, ferun::input::Input& input, std::unique_ptr<WindowSystem> windowSystem = nullptr);
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    // Waits for the device, destroys what the deletion queue holds, then the resource managers
    // (textures first: their release walks the framebuffers and materials), then the members in reverse: the deletion queue before the memory budget (deferred buffers give their size
    // back), the budget before the renderer, the renderer before the display.
    ~Video();

    AnimationManager& getAnimationManager() const { return *animationManager; }
    ferun::core::BlueprintManager& getBlueprintManager() const { return *blueprintManager; }
    ferun::core::Core& getCore() const { return core; }
    DeletionQueue& getDeletionQueue() const { return *deletionQueue; }
    Display& getDisplay() const { return *display; }
    FontManager& getFontManager() const { return *fontManager; }
    ferun::input::Input& getInput() const { return input; }
    MemoryBudget& getMemoryBudget() const { return *memoryBudget; }
    Renderer& getRenderer() const { return *renderer; }
    FramebufferManager& getFramebufferManager() const { return *framebufferManager; }
    MaterialManager& getMaterialManager() const { return *materialManager; }
    MeshManager& getMeshManager() const { return *meshManager; }
    PipelineManager& getPipelineManager() const { return *pipelineManager; }
    RenderPassManager& getRenderPassManager() const { return *renderPassManager; }
    ShaderManager& getShaderManager() const { return *shaderManager; }
    TextureManager& getTextureManager() const { return *textureManager; }
    UniformBufferManager& getUniformBufferManager() const { return *uniformBufferManager; }

private:
    void destroyMembers();

    std::unique_ptr<AnimationManager> animationManager;
    std::unique_ptr<ferun::core::BlueprintManager> blueprintManager;
    ferun::core::Core& core;
    std::unique_ptr<DeletionQueue> deletionQueue;
    std::unique_ptr<Display> display;
    // Made last and destroyed first: its atlases hand textures to the texture manager and the
    // deletion queue.
    std::unique_ptr<FontManager> fontManager;
    ferun::input::Input& input;
    std::unique_ptr<MemoryBudget> memoryBudget;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<FramebufferManager> framebufferManager;
    std::unique_ptr<MaterialManager> materialManager;
    std::unique_ptr<MeshManager> meshManager;
    std::unique_ptr<PipelineManager> pipelineManager;
    std::unique_ptr<RenderPassManager> renderPassManager;
    std::unique_ptr<ShaderManager> shaderManager;
    std::unique_ptr<TextureManager> textureManager;
    std::unique_ptr<UniformBufferManager> uniformBufferManager;
};

} // namespace ferun::video
