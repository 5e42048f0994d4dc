// 100 components under a running GUI effect, one frame each: the effect manager's update and
// the drawing of the 100 pictures, beside the same 100 components drawn directly. A second run
// takes a new picture of every component each frame (as a finished model kept by its component
// does), so that the offscreen texture pool turns over. The "textures" counter is the pool's
// size after the run: it stays flat however many frames run (a texture in use per model, and
// per frame slot the ones waiting for that slot's fence).
#include "Ferun/Core/Core.h"
#include "Ferun/Core/CoreParameters.h"
#include "Ferun/GUI/Effect/Effect.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/Effect/EffectModel.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/RendererListener.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include "Support/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using ferun::core::Vector;

constexpr int componentCount = 100;

// A GUI on the software driver with the game's GUI pipelines, and 100 small images.
struct EffectScreen {
    EffectScreen()
    {
        program = std::filesystem::read_symlink("/proc/self/exe").string();
        arguments[0] = program.data();
        ferun::core::CoreParameters parameters;
        parameters.argc = 1;
        parameters.argv = arguments;
        parameters.executableName = "Brennix";
        parameters.projectName = "Brennix";
        parameters.startCrashReporter = false;
        core = std::make_unique<ferun::core::Core>(parameters);
        input = std::make_unique<ferun::input::Input>(*core);
        video = std::make_unique<ferun::video::Video>(*core, *input);
        video->getRenderer().setFrameCycle(false);
        const std::filesystem::path folder = std::filesystem::path(BRENNIX_DATA_DIRECTORY) / "Video";
        video->getShaderManager().addDirectory(folder / "Shaders");
        video->getTextureManager().addDirectory(folder / "Textures");
        video->getRenderPassManager().addDirectory(folder / "RenderPasses");
        video->getFramebufferManager().addDirectory(folder / "Framebuffers");
        video->getPipelineManager().addDirectory(folder / "Pipelines");
        video->getDisplay().setMonitor("");
        video->getDisplay().setDisplayMode(ferun::video::Display::windowed, {640, 480});
        video->getShaderManager().loadUnloaded(1);
        video->getShaderManager().buildAll(1);
        for (const char* name : {"Display", "DisplayDepth"}) {
            video->getTextureManager().get(name, false).load();
        }
        video->getRenderPassManager().get("Default", false).load();
        video->getRenderPassManager().get("Default", false).build();
        video->getFramebufferManager().get("Display", false).load();
        video->getFramebufferManager().get("Display", false).build();
        for (const char* name : {"GUI", "EffectModel"}) {
            ferun::video::Pipeline& pipeline = video->getPipelineManager().get(name, false);
            pipeline.load();
            pipeline.build();
        }
        gui = std::make_unique<ferun::gui::GUI>(*core, *video);
        gui->initialize();
        gui->setPreferredSize(Vector(640, 480, 0, 1));
        white = video->getTextureManager().add(std::make_unique<ferun::video::Texture>(
            *video, "White", Vector(1, 1), ferun::video::TextureFormat::R8G8B8A8Unorm,
            std::vector<std::uint8_t>{255, 255, 255, 255}));
        white->build();
        for (int index = 0; index < componentCount; ++index) {
            auto image = std::make_unique<ferun::gui::Image>(*gui);
            image->setTexture(white);
            image->setPreferredSize(Vector(40, 20, 0, 1));
            image->setPreferredPosition(Vector(static_cast<float>(index % 10) * 60, static_cast<float>(index / 10) * 40, 0, 1));
            gui->addChild(*image);
            images.push_back(std::move(image));
        }
        gui->rearrange();
        for (const std::unique_ptr<ferun::gui::Image>& image : images) {
            image->updatePosition();
        }
        pulse = gui->getEffectManager().insert(
            "Pulse", std::make_unique<ferun::gui::effect::Effect>("Pulse", 1.0, 0));
    }

    ~EffectScreen()
    {
        for (const std::unique_ptr<ferun::gui::Image>& image : images) {
            gui->removeChild(*image);
        }
        images.clear();
        gui.reset();
        video.reset();
        input.reset();
        core.reset();
    }

    static EffectScreen& get()
    {
        static EffectScreen screen;
        return screen;
    }

    void startEffects()
    {
        for (const std::unique_ptr<ferun::gui::Image>& image : images) {
            gui->getEffectManager().startEffect(*pulse, *image);
        }
    }

    void stopEffects()
    {
        for (const std::unique_ptr<ferun::gui::Image>& image : images) {
            if (ferun::gui::effect::EffectModel* model = image->getEffectModel()) {
                gui->getEffectManager().stopEffect(*model);
            }
        }
    }

    // One frame: the update, pictures taken again when asked, the drawing, the submission and
    // the turn of the frame slot.
    void frame(bool refresh)
    {
        gui->getEffectManager().update(1.0 / 60.0);
        ferun::video::PrimaryCommandBuffer recording(*video);
        recording.setTrackingFrame(false);
        recording.build();
        recording.begin();
        if (refresh) {
            for (const std::unique_ptr<ferun::gui::effect::EffectModel>& model : gui->getEffectManager().getModels()) {
                model->refresh(recording);
            }
        }
        ferun::video::RenderPass& pass = video->getRenderPassManager().get("Default", false);
        pass.begin({{0, 0, 0, 1}, recording, 0, video->getFramebufferManager().get("Display", false)});
        gui->render(static_cast<ferun::video::CommandBuffer&>(recording));
        pass.end(recording);
        recording.end();
        recording.submit();
        ferun::video::Renderer& renderer = video->getRenderer();
        renderer.advanceToNextFrame();
        renderer.getListeners().send(ferun::video::RendererFrameSubmitted(renderer));
    }

    ferun::test::VirtualDisplay display;
    std::string program;
    char* arguments[2] = {nullptr, nullptr};
    std::unique_ptr<ferun::core::Core> core;
    std::unique_ptr<ferun::input::Input> input;
    std::unique_ptr<ferun::video::Video> video;
    std::unique_ptr<ferun::gui::GUI> gui;
    ferun::video::Texture* white = nullptr;
    ferun::gui::effect::Effect* pulse = nullptr;
    std::vector<std::unique_ptr<ferun::gui::Image>> images;
};

void BM_HundredImagesDrawnDirectly(benchmark::State& state)
{
    EffectScreen& screen = EffectScreen::get();
    for (auto _ : state) {
        screen.frame(false);
    }
}
BENCHMARK(BM_HundredImagesDrawnDirectly)->Unit(benchmark::kMillisecond);

void BM_HundredRunningEffects(benchmark::State& state)
{
    EffectScreen& screen = EffectScreen::get();
    screen.startEffects();
    // The first pictures are taken outside the measured frames.
    screen.frame(true);
    for (auto _ : state) {
        screen.frame(false);
    }
    state.counters["textures"] = static_cast<double>(screen.gui->getEffectManager().getTextureCount());
    screen.stopEffects();
}
BENCHMARK(BM_HundredRunningEffects)->Unit(benchmark::kMillisecond);

void BM_HundredEffectsPicturedEveryFrame(benchmark::State& state)
{
    EffectScreen& screen = EffectScreen::get();
    screen.startEffects();
    for (auto _ : state) {
        screen.frame(true);
    }
    state.counters["textures"] = static_cast<double>(screen.gui->getEffectManager().getTextureCount());
    screen.stopEffects();
}
BENCHMARK(BM_HundredEffectsPicturedEveryFrame)->Unit(benchmark::kMillisecond);

} // namespace
