// The map stays responsive while the computer players think: one frame of the world screen while
// their pass runs on the workers, beside one frame of the same view while nothing happens. The
// whole game starts in this process on a virtual display, as the game GUI's tests start it, and
// plays the small map of two players; the program stands two folders below the build, where the
// game finds its data.
#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Support/GUIGame.h"
#include "Brennix/World/AI/AI.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// One frame as the main loop runs it: the update, the layout, the glyphs, the picture.
void drawFrame(brennix::Application& application)
{
    brennix::gui::GUI& gui = *application.getGUI();
    gui.update(1.0 / 60.0);
    gui.rearrange();
    gui.clearDeletionQueue();
    ferun::video::Video& video = *application.getVideo();
    video.getFontManager().buildAll(1);
    gui.render();
    ferun::video::Renderer& renderer = video.getRenderer();
    if (renderer.hasFrameCycle() && renderer.hasSwapChain()) {
        renderer.submitFrame();
    }
}

// The timed frames' own clock times: a mean hides the one frame in a hundred that stalls.
class FrameTimes
{
public:
    void draw(brennix::Application& application)
    {
        const auto start = std::chrono::steady_clock::now();
        drawFrame(application);
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    void report(benchmark::State& state)
    {
        if (milliseconds.empty()) {
            return;
        }
        std::sort(milliseconds.begin(), milliseconds.end());
        state.counters["minMs"] = milliseconds.front();
        state.counters["medianMs"] = milliseconds[milliseconds.size() / 2];
        state.counters["maxMs"] = milliseconds.back();
    }

private:
    std::vector<double> milliseconds;
};

brennix::test::GUIGame& getGame()
{
    static const std::unique_ptr<brennix::test::GUIGame> game = [] {
        brennix::test::GUIGame::Settings settings = {{"General/ShowCinematics", "0"}};
        const brennix::test::GUIGame::Settings& smallGame = brennix::test::GUIGame::smallGame();
        settings.insert(settings.end(), smallGame.begin(), smallGame.end());
        // The game's frames are the main loop's, drawn: the suite's own step leaves the picture out.
        static brennix::test::GUIGame* running = nullptr;
        auto started = std::make_unique<brennix::test::GUIGame>(brennix::test::GUIGame::Options{
            .settings = settings, .frame = [] { drawFrame(running->getApplication()); }});
        running = started.get();
        if (!running->reachMenu(600) || !running->startNewGame(brennix::test::GUIGame::Until::interactive)) {
            throw std::runtime_error("The game did not reach its world screen.");
        }
        return started;
    }();
    return *game;
}

// The controlled player's turn, with the computer players done: nothing but the frame runs.
void waitForIdle(brennix::test::GUIGame& game)
{
    brennix::world::World& world = game.getWorld();
    if (!game.frameUntil([&world] { return !world.getAI().isRunning() && !world.getControlledPlayer().isTurnEnded(); }, 600)) {
        throw std::runtime_error("The computer players never finished their pass.");
    }
}

void BM_WorldFrameIdle(benchmark::State& state)
{
    brennix::test::GUIGame& game = getGame();
    waitForIdle(game);
    FrameTimes frames;
    for (auto _ : state) {
        frames.draw(game.getApplication());
    }
    frames.report(state);
}
BENCHMARK(BM_WorldFrameIdle)->Unit(benchmark::kMillisecond);

// Each timed frame runs while a pass of the computer players runs on the workers: between frames
// (untimed) the controlled player ends its turn whenever the computer players are done.
void BM_WorldFrameWhileComputerPlayersThink(benchmark::State& state)
{
    brennix::test::GUIGame& game = getGame();
    brennix::world::World& world = game.getWorld();
    std::uint64_t passes = 0;
    FrameTimes frames;
    for (auto _ : state) {
        state.PauseTiming();
        const bool thinking = game.frameUntil(
            [&world, &passes] {
                if (!world.getAI().isRunning() && !world.getControlledPlayer().isTurnEnded()) {
                    world.getControlledPlayer().setTurnEnded(true);
                    ++passes;
                }
                return world.getAI().isRunning();
            },
            600);
        if (!thinking) {
            state.SkipWithError("The computer players never started a pass.");
            break;
        }
        state.ResumeTiming();
        frames.draw(game.getApplication());
    }
    frames.report(state);
    state.counters["turnsEnded"] = static_cast<double>(passes);
}
BENCHMARK(BM_WorldFrameWhileComputerPlayersThink)->Unit(benchmark::kMillisecond);

} // namespace
