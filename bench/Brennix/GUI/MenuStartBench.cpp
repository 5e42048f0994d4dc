// The way into the game. The time from the program's start to the first drawn frame of the main
// menu beside the time to the first drawn frame of the load screen that stands before it, in one
// run: what the menu adds is its screens' build and its background clip's first frame. Then one
// frame of the menu (the clip and the main menu) beside one frame of the load screen, standing
// still and with its spinner turning (the GUI draws again only what changed). The whole
// game starts in this process on a virtual display, as the game GUI's tests start it; the program
// stands two folders below the build, where the game finds its data.
//
// The reference for both: a minimal Vulkan program of our own (one cube, MinimalCube) on the same
// driver, the same virtual screen and a window of the same size, run before the game starts. The
// frames' figures are medians of timed frames, and beside them the render passes the frame runs
// with their GPU times, as the renderer's pass timing measures them.
#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/Menu/MainMenuHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"

#include "Brennix/GUI/Support/MinimalCube.h"

#include "Support/TempDirectory.h"
#include "Support/Timing.h"
#include "Support/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using ferun::bench::Clock;
using ferun::bench::secondsSince;

// The game's log lines go to its log file only; the console keeps the benchmarks' table.
struct QuietConsole {
    QuietConsole() : previous(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietConsole() { std::cout.rdbuf(previous); }
    std::ofstream sink{"/dev/null"};
    std::streambuf* previous;
};

constexpr int windowWidth = 800;
constexpr int windowHeight = 600;

double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The minimal program's figures, measured once, before the game owns the window system.
struct Reference {
    double startUpSeconds = 0;
    double frameSeconds = 0;
    double fastestFrameSeconds = 0;
    double slowestFrameSeconds = 0;
};

const Reference& getReference()
{
    static const Reference reference = [] {
        ferun::test::VirtualDisplay display{windowWidth, windowHeight};
        Reference measured;
        const Clock::time_point start = Clock::now();
        brennix::bench::MinimalCube cube(windowWidth, windowHeight);
        cube.frame();
        cube.finish();
        measured.startUpSeconds = secondsSince(start);
        for (int warm = 0; warm < 20; ++warm) {
            cube.frame();
        }
        std::vector<double> frames;
        for (int frame = 0; frame < 300; ++frame) {
            const Clock::time_point begun = Clock::now();
            cube.frame();
            frames.push_back(secondsSince(begun));
        }
        cube.finish();
        measured.frameSeconds = median(frames);
        measured.fastestFrameSeconds = *std::min_element(frames.begin(), frames.end());
        measured.slowestFrameSeconds = *std::max_element(frames.begin(), frames.end());
        return measured;
    }();
    return reference;
}

class StartedGame {
public:
    StartedGame()
    {
        {
            ferun::core::Configuration configuration(nullptr, "configuration");
            configuration.setDirectory(documents.getPath() / "Ferunsoft" / "Brennix" / "Configuration");
            configuration.setFileName("Brennix.xml");
            configuration.set("Video/WindowedResolution",
                              std::to_string(windowWidth) + "x" + std::to_string(windowHeight));
            configuration.set("Video/DisplayMode", "1");
            configuration.save();
        }
        static std::string program = "Brennix";
        static char* argv[] = {program.data(), nullptr};
        static char* envp[] = {nullptr};
        QuietConsole quiet;
        const Clock::time_point start = Clock::now();
        application.initialize(1, argv, envp);
        while (gui().getDrawnFrameCount() == 0) {
            frame();
        }
        loadScreenSeconds = secondsSince(start);
        while (!gui().areScreensCreated() || !gui().getMenuScreen()->isVisible()) {
            frame();
        }
        // The frame that shows it.
        frame();
        menuSeconds = secondsSince(start);
    }
    ~StartedGame()
    {
        QuietConsole quiet;
        application.quit();
        ferun::core::logger.setLogFile({});
    }

    brennix::gui::GUI& gui() { return *application.getGUI(); }
    ferun::video::Renderer& getRenderer() { return application.getVideo()->getRenderer(); }

    // One frame as the main loop runs it: the update, the layout, the glyphs, the picture.
    void frame()
    {
        gui().update(1.0 / 60.0);
        gui().rearrange();
        gui().clearDeletionQueue();
        ferun::video::Video& video = *application.getVideo();
        video.getFontManager().buildAll(1);
        gui().render();
        ferun::video::Renderer& renderer = video.getRenderer();
        if (renderer.hasFrameCycle() && renderer.hasSwapChain()) {
            renderer.submitFrame();
        }
    }

    // The menu, or the load screen alone as it stands during start-up; turning, its spinner
    // turns every frame as it does while a game loads behind it.
    void showMenu(bool menu, bool turning = false)
    {
        brennix::gui::menu::MenuScreen& screen = *gui().getMenuScreen();
        brennix::gui::LoadScreen& loadScreen = *gui().getLoadScreen();
        loadScreen.setVisible(!menu, false, false);
        if (turning) {
            gui().addProgressiveComponent(loadScreen);
        } else {
            gui().removeProgressiveComponent(loadScreen);
        }
        screen.setVisible(menu, false, false);
        screen.getMainMenuHUD()->setVisible(menu, false, false);
    }

    double loadScreenSeconds = 0;
    double menuSeconds = 0;

private:
    ferun::test::VirtualDisplay display{windowWidth, windowHeight};
    ferun::test::TempDocuments documents;
    brennix::Application application;
};

StartedGame& getGame()
{
    // The reference runs first: it starts and ends the window system itself.
    getReference();
    static StartedGame game;
    return game;
}

void BM_MinimalCubeFrame(benchmark::State& state)
{
    const Reference& reference = getReference();
    for (auto _ : state) {
        state.SetIterationTime(reference.frameSeconds);
    }
    state.counters["startUpSeconds"] = reference.startUpSeconds;
    state.counters["fastestMs"] = reference.fastestFrameSeconds * 1e3;
    state.counters["medianMs"] = reference.frameSeconds * 1e3;
    state.counters["slowestMs"] = reference.slowestFrameSeconds * 1e3;
}
BENCHMARK(BM_MinimalCubeFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartUpToTheMenusFirstFrame(benchmark::State& state)
{
    StartedGame& game = getGame();
    for (auto _ : state) {
        state.SetIterationTime(game.menuSeconds);
    }
    state.counters["loadScreenSeconds"] = game.loadScreenSeconds;
    state.counters["menuSeconds"] = game.menuSeconds;
    state.counters["menuOverLoadScreen"] = game.menuSeconds / game.loadScreenSeconds;
    state.counters["loadScreenOverMinimalCube"] = game.loadScreenSeconds / getReference().startUpSeconds;
}
BENCHMARK(BM_StartUpToTheMenusFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void frames(benchmark::State& state, bool menu, bool turning = false)
{
    StartedGame& game = getGame();
    QuietConsole quiet;
    game.showMenu(menu, turning);
    for (int warm = 0; warm < 10; ++warm) {
        game.frame();
    }
    std::vector<double> times;
    for (auto _ : state) {
        const Clock::time_point begun = Clock::now();
        game.frame();
        times.push_back(secondsSince(begun));
    }
    // The passes apart, in frames of their own: the timestamps are not in the frames timed above.
    ferun::video::Renderer& renderer = game.getRenderer();
    renderer.setPassTiming(true);
    std::map<std::string, std::vector<double>> passes;
    std::size_t passCount = 0;
    constexpr int timedFrames = 20;
    for (int frame = 0; frame < timedFrames + 2; ++frame) {
        game.frame();
        // The first two frames' results are of frames recorded before the timing began.
        if (frame < 2) {
            continue;
        }
        passCount = renderer.getPassTimings().size();
        for (const ferun::video::Renderer::PassTiming& pass : renderer.getPassTimings()) {
            passes[pass.name].push_back(pass.seconds);
        }
    }
    renderer.setPassTiming(false);
    game.showMenu(true);
    const double frameSeconds = median(times);
    state.counters["medianMs"] = frameSeconds * 1e3;
    state.counters["minimalCubeMs"] = getReference().frameSeconds * 1e3;
    state.counters["overMinimalCube"] = frameSeconds / getReference().frameSeconds;
    state.counters["passes"] = static_cast<double>(passCount);
    for (const auto& [name, seconds] : passes) {
        // A pass run more than once a frame shows its count and its median time per frame.
        const double perFrame = static_cast<double>(seconds.size()) / timedFrames;
        state.counters["pass " + name + " ms"] = median(seconds) * 1e3 * perFrame;
        if (perFrame != 1) {
            state.counters["pass " + name + " count"] = perFrame;
        }
    }
}

void BM_MenuFrame(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

void BM_LoadScreenFrame(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_LoadScreenFrame)->Unit(benchmark::kMillisecond);

// The load screen while a game loads: only the spinner changes from frame to frame.
void BM_LoadScreenFrameTurning(benchmark::State& state) { frames(state, false, true); }
BENCHMARK(BM_LoadScreenFrameTurning)->Unit(benchmark::kMillisecond);

} // namespace
