#include "Ferun/Video/Video.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/WindowSystem.h"

#include <exception>

namespace ferun::video {

Video::Video(ferun::core::Core& core, ferun::input::Input& input, std::unique_ptr<WindowSystem> windowSystem)
    : core(core), input(input)
{
    try {
        blueprintManager = std::make_unique<ferun::core::BlueprintManager>();
        display = std::make_unique<Display>(*this, std::move(windowSystem));
        renderer = std::make_unique<Renderer>(*this);
        memoryBudget = std::make_unique<MemoryBudget>(*this);
        deletionQueue = std::make_unique<DeletionQueue>(*this);
        shaderManager = std::make_unique<ShaderManager>(*this);
        textureManager = std::make_unique<TextureManager>(*this);
        materialManager = std::make_unique<MaterialManager>(*this);
        meshManager = std::make_unique<MeshManager>(*this);
        animationManager = std::make_unique<AnimationManager>();
        uniformBufferManager = std::make_unique<UniformBufferManager>(*this);
        renderPassManager = std::make_unique<RenderPassManager>(*this);
        framebufferManager = std::make_unique<FramebufferManager>(*this);
        pipelineManager = std::make_unique<PipelineManager>(*this);
        fontManager = std::make_unique<FontManager>(*this);
    } catch (...) {
        destroyMembers();
        throw;
    }
}

Video::~Video()
{
    // Nothing may leave a destructor: a failure here is logged and the shut-down goes on.
    try {
        if (renderer) {
            renderer->waitForDeviceToIdle();
        }
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING(std::string("Could not wait for the device at shut-down: ") + exception.what());
    }
    try {
        if (deletionQueue) {
            deletionQueue->deleteAll();
        }
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING(std::string("Could not empty the deletion queue at shut-down: ") + exception.what());
    }
    destroyMembers();
}

void Video::destroyMembers()
{
    animationManager.reset();
    fontManager.reset();
    meshManager.reset();
    textureManager.reset();
    materialManager.reset();
    uniformBufferManager.reset();
    pipelineManager.reset();
    framebufferManager.reset();
    renderPassManager.reset();
    shaderManager.reset();
    deletionQueue.reset();
    memoryBudget.reset();
    renderer.reset();
    display.reset();
    blueprintManager.reset();
}

} // namespace ferun::video
