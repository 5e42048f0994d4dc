// The way into the game. The time from the program's start to the first drawn frame of the main
// menu beside the time to the first drawn frame of the load screen that stands before it, in one
// run: what the menu adds is its screens' build and its background clip's first frame. Then one
// frame of the menu (the clip and the main menu) beside one frame of the load screen. The whole
// game starts in this process on a virtual display, as the game GUI's tests start it; the program
// stands two folders below the build, where the game finds its data.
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

#include "Support/TempDirectory.h"
#include "Support/Timing.h"
#include "Support/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <string>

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

class StartedGame {
public:
    StartedGame()
    {
        {
            ferun::core::Configuration configuration(nullptr, "configuration");
            configuration.setDirectory(documents.getPath() / "Ferunsoft" / "Brennix" / "Configuration");
            configuration.setFileName("Brennix.xml");
            configuration.set("Video/WindowedResolution", "800x600");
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

    // The menu, or the load screen alone as it stands during start-up.
    void showMenu(bool menu)
    {
        brennix::gui::menu::MenuScreen& screen = *gui().getMenuScreen();
        gui().getLoadScreen()->setVisible(!menu, false, false);
        screen.setVisible(menu, false, false);
        screen.getMainMenuHUD()->setVisible(menu, false, false);
    }

    double loadScreenSeconds = 0;
    double menuSeconds = 0;

private:
    ferun::test::VirtualDisplay display{800, 600};
    ferun::test::TempDocuments documents;
    brennix::Application application;
};

StartedGame& getGame()
{
    static StartedGame game;
    return game;
}

void BM_StartUpToTheMenusFirstFrame(benchmark::State& state)
{
    StartedGame& game = getGame();
    for (auto _ : state) {
        state.SetIterationTime(game.menuSeconds);
    }
    state.counters["loadScreenSeconds"] = game.loadScreenSeconds;
    state.counters["menuSeconds"] = game.menuSeconds;
    state.counters["menuOverLoadScreen"] = game.menuSeconds / game.loadScreenSeconds;
}
BENCHMARK(BM_StartUpToTheMenusFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void frames(benchmark::State& state, bool menu)
{
    StartedGame& game = getGame();
    QuietConsole quiet;
    game.showMenu(menu);
    for (int warm = 0; warm < 10; ++warm) {
        game.frame();
    }
    for (auto _ : state) {
        game.frame();
    }
    game.showMenu(true);
}

void BM_MenuFrame(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

void BM_LoadScreenFrame(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_LoadScreenFrame)->Unit(benchmark::kMillisecond);

} // namespace
