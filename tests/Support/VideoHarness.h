#pragma once

// Header-only: the test support library does not link the video system, the video tests do.
#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Video/VulkanError.h"
#include "Ferun/Video/WindowSystem.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"
#include "Support/ValidationReports.h"
#include "Support/VirtualDisplay.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ferun::test {

// A video system on the virtual display and the software driver, with the engine core and
// input system it needs, its log captured and the Vulkan failure pause off.
class VideoHarness {
public:
    struct Options {
        // Creates the window (and with it the renderer's device) at once.
        bool window = true;
        bool validation = true;
        video::Display::Mode mode = video::Display::windowed;
        video::Display::Resolution resolution{320, 240};
        // The window system; GLFW when null.
        std::unique_ptr<video::WindowSystem> windowSystem;
        // The renderer's swap chain and frames. Off, tests draw offscreen with command buffers
        // of their own and a frame advance only turns the slots.
        bool frames = false;
        // A data folder whose "Video" folder the managers read before the window exists, as
        // the game registers its data (the frames need the composite's shaders, the
        // "Display" targets and the quad).
        std::filesystem::path data;
    };

    // The swap chain and frame cycle on the game's own video data.
    static Options withFrames(const std::filesystem::path& data)
    {
        Options options;
        options.frames = true;
        options.data = data;
        return options;
    }

    // No window and no Vulkan device: the deletion queue and the display's window-less parts.
    static Options withoutWindow()
    {
        Options options;
        options.window = false;
        return options;
    }

    VideoHarness() : VideoHarness(Options{}) {}

    explicit VideoHarness(Options options)
    {
        video::setVulkanErrorPause(std::chrono::milliseconds(0));
        program = std::filesystem::read_symlink("/proc/self/exe").string();
        arguments = {program.data(), nullptr};
        core::CoreParameters parameters;
        parameters.argc = 1;
        parameters.argv = arguments.data();
        parameters.executableName = "Brennix";
        parameters.companyName = "Ferunsoft";
        parameters.projectName = "Brennix";
        parameters.startCrashReporter = false;
        engineCore = std::make_unique<core::Core>(parameters);
        engineInput = std::make_unique<input::Input>(*engineCore);
        engineVideo = std::make_unique<video::Video>(*engineCore, *engineInput, std::move(options.windowSystem));
        if (options.validation) {
            engineVideo->getRenderer().setValidationLayers({"VK_LAYER_KHRONOS_validation"});
        }
        engineVideo->getRenderer().setFrameCycle(options.frames);
        if (!options.data.empty()) {
            const std::filesystem::path folder = options.data / "Video";
            engineVideo->getBlueprintManager().addDirectory(folder / "Blueprints");
            engineVideo->getShaderManager().addDirectory(folder / "Shaders");
            engineVideo->getTextureManager().addDirectory(folder / "Textures");
            engineVideo->getMeshManager().addDirectory(folder / "Meshes");
            engineVideo->getMaterialManager().addDirectory(folder / "Materials");
            engineVideo->getRenderPassManager().addDirectory(folder / "RenderPasses");
            engineVideo->getFramebufferManager().addDirectory(folder / "Framebuffers");
            engineVideo->getPipelineManager().addDirectory(folder / "Pipelines");
        }
        if (options.window) {
            engineVideo->getDisplay().setMonitor("");
            engineVideo->getDisplay().setDisplayMode(options.mode, options.resolution);
        }
    }

    VideoHarness(const VideoHarness&) = delete;
    VideoHarness& operator=(const VideoHarness&) = delete;

    ~VideoHarness()
    {
        engineVideo.reset();
        engineInput.reset();
        engineCore.reset();
    }

    // Ends the video system early, so that what its destruction reports can be checked.
    void destroyVideo() { engineVideo.reset(); }

    core::Core& getCore() const { return *engineCore; }
    input::Input& getInput() const { return *engineInput; }
    video::Video& getVideo() const { return *engineVideo; }
    video::Renderer& getRenderer() const { return engineVideo->getRenderer(); }
    video::Display& getDisplay() const { return engineVideo->getDisplay(); }
    const LogCapture& getLog() const { return log; }
    std::vector<std::string> getValidationReports() const { return test::getValidationReports(log); }

private:
    VirtualDisplay virtualDisplay;
    LogCapture log;
    TempDocuments documents;
    std::string program;
    std::vector<char*> arguments;
    std::unique_ptr<core::Core> engineCore;
    std::unique_ptr<input::Input> engineInput;
    std::unique_ptr<video::Video> engineVideo;
};

} // namespace ferun::test
