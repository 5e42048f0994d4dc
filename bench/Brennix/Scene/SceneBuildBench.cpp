#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Groundmap.h"
#include "Brennix/Scene/Heightmap.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Vertices.h"

#include "Support/GameSceneHarness.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

// The scene's build for a generated map of the largest preset (128 x 96), on the software driver
// under the virtual X server: the whole build as the load screen runs it (its own thread,
// joined), then its steps one by one on the calling thread: the heightmap (its tile shapes
// alone, and the whole step with the GPU pass and the read-back), the ground, the groundmaps and
// the models the world's creation messages make. What the whole build takes beyond the steps is
// the scene tiles and the camera. Beside them, a bare pass that reads every tile's position and
// its neighbours' levels once.

namespace {

constexpr std::uint32_t largestWholePreset = 2;

// The scene, built once for the run; it goes after the run (teardown), not with the program's
// statics, which the video system's own outlive.
std::unique_ptr<brennix::test::GameSceneHarness>& largestWholeScene()
{
    static std::unique_ptr<brennix::test::GameSceneHarness> harness;
    return harness;
}

brennix::test::GameSceneHarness& builtLargestWholeScene()
{
    std::unique_ptr<brennix::test::GameSceneHarness>& harness = largestWholeScene();
    if (!harness) {
        harness = std::make_unique<brennix::test::GameSceneHarness>(5, largestWholePreset);
        harness->build();
    }
    return *harness;
}

void releaseLargestWholeScene(const benchmark::State&) { largestWholeScene().reset(); }

void setTileCounters(benchmark::State& state, const brennix::world::World& world)
{
    const auto tiles = static_cast<double>(world.getTileManager().getEntities().size());
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["tileRate"] =
        benchmark::Counter(tiles * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void SceneBuildWhole(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestWholeScene();
    for (auto _ : state) {
        harness.build();
    }
    setTileCounters(state, harness.getWorld());
}
BENCHMARK(SceneBuildWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Teardown(releaseLargestWholeScene);

// Every tile's shape appended to a mesh of the heightmap's layout, mask cells drawn: the CPU
// part of the heightmap step. Argument 0: into a new mesh each time, as at the first build of
// the program's first game; 1: into one mesh emptied each time, its capacity kept, as at every
// later build.
void SceneBuildHeightmapShapes(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestWholeScene();
    ferun::video::Video& video = harness.get().getVideo();
    const ferun::video::Mesh& shape = *video.getMeshManager().find("DualHexagon");
    const std::vector<brennix::world::Tile*>& tiles = harness.getWorld().getTileManager().getEntities();
    const bool reused = state.range(0) != 0;
    const auto makeMesh = [&] {
        auto made = std::make_unique<ferun::video::Mesh>(video, "");
        made->getVertices().getLayout() = shape.getVertices().getLayout();
        return made;
    };
    std::unique_ptr<ferun::video::Mesh> mesh = makeMesh();
    const auto fill = [&] {
        ferun::core::MersenneTwister random(5);
        for (const brennix::world::Tile* tile : tiles) {
            brennix::scene::Heightmap::appendTile(*mesh, shape, *tile, random);
        }
        benchmark::DoNotOptimize(mesh->getVertices().getData().data());
    };
    if (reused) {
        fill();
    }
    for (auto _ : state) {
        if (reused) {
            mesh->getVertices().getData().clear();
            mesh->getIndices()->getData().clear();
        } else {
            mesh = makeMesh();
        }
        fill();
    }
    setTileCounters(state, harness.getWorld());
}
BENCHMARK(SceneBuildHeightmapShapes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Teardown(releaseLargestWholeScene);

void SceneBuildHeightmap(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestWholeScene();
    for (auto _ : state) {
        harness.get().getHeightmap().build();
    }
    setTileCounters(state, harness.getWorld());
}
BENCHMARK(SceneBuildHeightmap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Teardown(releaseLargestWholeScene);

void SceneBuildGround(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestWholeScene();
    for (auto _ : state) {
        harness.get().getGround().build();
    }
    setTileCounters(state, harness.getWorld());
}
BENCHMARK(SceneBuildGround)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Teardown(releaseLargestWholeScene);

void SceneBuildGroundmaps(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestWholeScene();
    for (auto _ : state) {
        harness.get().getGroundmap().build();
    }
    setTileCounters(state, harness.getWorld());
}
BENCHMARK(SceneBuildGroundmaps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Teardown(releaseLargestWholeScene);

// The models: the previous unit groups, features and tile marks go, as the build's tile step
// clears them, and the world sends its creation messages again.
void SceneBuildModels(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestWholeScene();
    brennix::scene::Scene& scene = harness.get();
    for (auto _ : state) {
        scene.getUnitGroupManager().clear();
        scene.getFeatureManager().clear();
        scene.getOverlay().clearTiles();
        harness.getWorld().sendCreationMessages();
    }
    setTileCounters(state, harness.getWorld());
}
BENCHMARK(SceneBuildModels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Teardown(releaseLargestWholeScene);

// Every tile's position and its neighbours' levels read once, summed.
void SceneBuildBareTilePass(benchmark::State& state)
{
    brennix::test::GameSceneHarness& harness = builtLargestWholeScene();
    const std::vector<brennix::world::Tile*>& tiles = harness.getWorld().getTileManager().getEntities();
    for (auto _ : state) {
        float sum = 0;
        for (const brennix::world::Tile* tile : tiles) {
            sum += tile->getPosition().x + tile->getPosition().y + static_cast<float>(tile->getLevel());
            for (const brennix::world::Tile* neighbor : tile->getNeighbors()) {
                sum += neighbor != nullptr ? static_cast<float>(neighbor->getLevel()) : 0.0f;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    setTileCounters(state, harness.getWorld());
}
BENCHMARK(SceneBuildBareTilePass)->Unit(benchmark::kMillisecond)->Teardown(releaseLargestWholeScene);

} // namespace
