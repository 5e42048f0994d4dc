#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"

#include "Support/GameSceneHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

// One frame of the game scene over a generated map, on the software driver under the virtual X
// server: the recording of every queue into the frame's command buffer with every tile of the
// map shown (the whole terrain: each tile's ground strip and its shadow caster), beside the
// same frame with no tile shown (every pass opened, cleared and closed, nothing drawn). The
// time is the recording's alone; the submission and the wait for the driver to finish are the
// counter "submitMs". The validation layer is off: it would weigh on every recorded call.

namespace {

// The scene of the size, built once per benchmark run; it goes after the run (teardown), not
// with the program's statics, which the video system's own outlive.
std::map<std::uint32_t, std::unique_ptr<brennix::test::GameSceneHarness>>& frameScenes()
{
    static std::map<std::uint32_t, std::unique_ptr<brennix::test::GameSceneHarness>> harnesses;
    return harnesses;
}

brennix::test::GameSceneHarness& frameScene(std::uint32_t size)
{
    std::unique_ptr<brennix::test::GameSceneHarness>& harness = frameScenes()[size];
    if (!harness) {
        harness = std::make_unique<brennix::test::GameSceneHarness>(5, size, nullptr, false);
        harness->build();
        // The framebuffers and the shadow map are made once, by a first whole frame.
        harness->get().update(0.016);
        harness->drawFrame();
    }
    return *harness;
}

void releaseFrameScenes(const benchmark::State&) { frameScenes().clear(); }

// Argument 0: the map preset (0 small 32 x 24, 1 medium 64 x 48); argument 1: every tile shown
// (1) or none (0).
void SceneFrameRecording(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = frameScene(static_cast<std::uint32_t>(state.range(0)));
    brennix::scene::Scene& scene = harness.get();
    ferun::video::Video& video = scene.getVideo();
    const bool whole = state.range(1) != 0;
    // The culling's own choice is overridden after every update: all tiles or none.
    scene.update(0.016);
    std::size_t shown = 0;
    for (brennix::scene::Tile* tile : scene.getTiles().getAll()) {
        tile->setVisible(whole);
        shown += whole ? 1 : 0;
    }
    double submitSeconds = 0;
    for (auto _ : state) {
        ferun::video::PrimaryCommandBuffer commands(video);
        commands.setTrackingFrame(false);
        commands.build();
        commands.begin();
        const auto start = std::chrono::steady_clock::now();
        scene.render(commands);
        commands.end();
        const auto recorded = std::chrono::steady_clock::now();
        commands.submit();
        video.getRenderer().advanceToNextFrame();
        const auto finished = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(recorded - start).count());
        submitSeconds += std::chrono::duration<double>(finished - recorded).count();
    }
    state.counters["tiles"] = static_cast<double>(shown);
    state.counters["submitMs"] = submitSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(SceneFrameRecording)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Teardown(releaseFrameScenes);

} // namespace
