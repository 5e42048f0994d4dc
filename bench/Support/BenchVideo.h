#pragma once

// Header-only: only the benchmarks that draw include it, and they link the video system.
#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"

#include "Support/VirtualDisplay.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ferun::bench {

// One video system with a small window for every benchmark that draws; its log lines are dropped.
// Given a data folder, its video data is registered and the swap chain and frames run, as in
// the game.
class BenchVideo {
public:
    explicit BenchVideo(const std::filesystem::path& data = {})
    {
        char folder[] = "/tmp/ferun_bench_video_XXXXXX";
        documents = ::mkdtemp(folder);
        ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        std::streambuf* console = std::cout.rdbuf(sink.rdbuf());
        program = std::filesystem::read_symlink("/proc/self/exe").string();
        arguments = {program.data(), nullptr};
        ferun::core::CoreParameters parameters;
        parameters.argc = 1;
        parameters.argv = arguments.data();
        parameters.executableName = "Brennix";
        parameters.companyName = "Ferunsoft";
        parameters.projectName = "Brennix";
        parameters.startCrashReporter = false;
        core = std::make_unique<ferun::core::Core>(parameters);
        input = std::make_unique<ferun::input::Input>(*core);
        video = std::make_unique<ferun::video::Video>(*core, *input);
        // The benchmarks record and submit their own command buffers, unless they run frames.
        video->getRenderer().setFrameCycle(!data.empty());
        if (!data.empty()) {
            const std::filesystem::path folder = data / "Video";
            video->getBlueprintManager().addDirectory(folder / "Blueprints");
            video->getShaderManager().addDirectory(folder / "Shaders");
            video->getTextureManager().addDirectory(folder / "Textures");
            video->getMeshManager().addDirectory(folder / "Meshes");
            video->getRenderPassManager().addDirectory(folder / "RenderPasses");
            video->getFramebufferManager().addDirectory(folder / "Framebuffers");
            video->getPipelineManager().addDirectory(folder / "Pipelines");
        }
        video->getDisplay().setMonitor("");
        video->getDisplay().setDisplayMode(ferun::video::Display::windowed, {320, 240});
        std::cout.rdbuf(console);
    }
    ~BenchVideo()
    {
        std::streambuf* console = std::cout.rdbuf(sink.rdbuf());
        video.reset();
        input.reset();
        core.reset();
        std::cout.rdbuf(console);
        std::filesystem::remove_all(documents);
    }

    ferun::video::Video& get() const { return *video; }
    ferun::video::Renderer& renderer() const { return video->getRenderer(); }

private:
    ferun::test::VirtualDisplay virtualDisplay;
    std::ostringstream sink;
    std::filesystem::path documents;
    std::string program;
    std::vector<char*> arguments;
    std::unique_ptr<ferun::core::Core> core;
    std::unique_ptr<ferun::input::Input> input;
    std::unique_ptr<ferun::video::Video> video;
};

inline BenchVideo& getVideo()
{
    static BenchVideo video;
    return video;
}

} // namespace ferun::bench
