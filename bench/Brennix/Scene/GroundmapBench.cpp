#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Groundmap.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/TerrainSize.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Video/Vertices.h"

#include "Support/GameSceneHarness.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The groundmaps of a generated map of the small (32 x 24) and the medium (64 x 48) preset, on
// the software driver under the virtual X server: the stamp meshes alone (a stamp per cliff and
// low-ground sample, found from eight height queries around each sample, on the shared pool's
// workers), and the whole build (the meshes, their upload, both targets drawn and read back),
// beside a bare pass that reads every terrain sample's height once.

namespace {

// The scene of the size, built once per benchmark run: the heightmap and the ground the
// groundmaps read. It goes after the run (teardown), not with the program's statics, which the
// video system's own outlive.
std::map<std::uint32_t, std::unique_ptr<brennix::test::GameSceneHarness>>& groundmapScenes()
{
    static std::map<std::uint32_t, std::unique_ptr<brennix::test::GameSceneHarness>> harnesses;
    return harnesses;
}

brennix::test::GameSceneHarness& groundmapScene(std::uint32_t size)
{
    std::unique_ptr<brennix::test::GameSceneHarness>& harness = groundmapScenes()[size];
    if (!harness) {
        harness = std::make_unique<brennix::test::GameSceneHarness>(5, size);
        harness->build();
    }
    return *harness;
}

void releaseGroundmapScenes(const benchmark::State&) { groundmapScenes().clear(); }

void setGroundmapCounters(benchmark::State& state, const brennix::scene::Ground& ground)
{
    const double samples = double(ground.getSamplesX()) * ground.getSamplesY();
    state.counters["samples"] = benchmark::Counter(samples * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void GroundmapStampMeshes(benchmark::State& state)
{
    brennix::scene::Scene& scene = groundmapScene(static_cast<std::uint32_t>(state.range(0))).get();
    brennix::scene::Groundmap& groundmap = scene.getGroundmap();
    for (auto _ : state) {
        groundmap.buildStampMeshes();
        benchmark::DoNotOptimize(groundmap.getStampMesh(1).getVertices().getData().data());
    }
    state.counters["stamps"] = static_cast<double>(groundmap.getStampMesh(1).getVertices().getData().size() / 36);
    setGroundmapCounters(state, scene.getGround());
}
BENCHMARK(GroundmapStampMeshes)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Teardown(releaseGroundmapScenes);

void GroundmapBuild(benchmark::State& state)
{
    brennix::scene::Scene& scene = groundmapScene(static_cast<std::uint32_t>(state.range(0))).get();
    for (auto _ : state) {
        scene.getGroundmap().build();
    }
    setGroundmapCounters(state, scene.getGround());
}
BENCHMARK(GroundmapBuild)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Teardown(releaseGroundmapScenes);

// Every sample's height read once from the ground's grid, summed.
void GroundmapBareSamplePass(benchmark::State& state)
{
    const brennix::scene::Ground& ground = groundmapScene(static_cast<std::uint32_t>(state.range(0))).get().getGround();
    const std::vector<float>& grid = ground.getGrid();
    for (auto _ : state) {
        float sum = 0;
        for (std::size_t offset = 2; offset < grid.size(); offset += brennix::scene::Ground::stride) {
            sum += grid[offset];
        }
        benchmark::DoNotOptimize(sum);
    }
    setGroundmapCounters(state, ground);
}
BENCHMARK(GroundmapBareSamplePass)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Teardown(releaseGroundmapScenes);

} // namespace
