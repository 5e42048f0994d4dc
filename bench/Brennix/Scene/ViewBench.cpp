#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Cull.h"
#include "Brennix/Scene/Minimap.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/Frustum.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

#include "Support/GameSceneHarness.h"
#include "Support/Timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

// The map's view per frame under the virtual X server, the validation layer off. The culling of
// the largest map (128 x 96) beside a bare loop that tests the same tiles' bounding spheres
// (centre and a tile's radius) against the same six planes; and one frame's recording with every
// post effect on beside the same frame with the switchable ones off (the fog of war, glow and
// the shadow map's blur always run), the software driver's submission in the counter "submitMs".

namespace {

std::unique_ptr<brennix::test::GameSceneHarness>& viewScene()
{
    static std::unique_ptr<brennix::test::GameSceneHarness> harness;
    return harness;
}

void releaseViewScene(const benchmark::State&) { viewScene().reset(); }

// The largest map with its scene tiles, the camera over its middle; no terrain is built, the
// culling needs only the tiles.
brennix::scene::Scene& cullingScene()
{
    std::unique_ptr<brennix::test::GameSceneHarness>& harness = viewScene();
    if (!harness) {
        harness = std::make_unique<brennix::test::GameSceneHarness>(5, 2, nullptr, false);
        brennix::scene::Scene& scene = harness->get();
        for (brennix::world::Tile* worldTile : harness->getWorld().getTileManager().getEntities()) {
            brennix::scene::Tile* tile = scene.getTiles().add(std::make_unique<brennix::scene::Tile>(scene, *worldTile),
                                                             worldTile->getID());
            scene.add(*tile);
        }
        const ferun::core::Vector extent = harness->getWorld().getMapExtent();
        scene.getCameraManager().moveTo(ferun::core::Vector(extent.x / 2, extent.y / 2, 0, 1), 0);
        scene.getCameraManager().update(0.016);
    }
    return harness->get();
}

void CullingOfTheLargestMap(benchmark::State& state)
{
    brennix::scene::Scene& scene = cullingScene();
    brennix::scene::Cull& cull = scene.getCull();
    for (auto _ : state) {
        cull.update(0.016);
    }
    std::size_t shown = 0;
    for (brennix::scene::Tile* tile : scene.getTiles().getAll()) {
        shown += tile->isVisible() ? 1 : 0;
    }
    state.counters["tiles"] = static_cast<double>(scene.getTiles().getAll().size());
    state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(CullingOfTheLargestMap)->Unit(benchmark::kMicrosecond)->Teardown(releaseViewScene);

// Every tile's sphere against the six planes, one flag a tile: the work with nothing around it.
void BareSphereLoop(benchmark::State& state)
{
    brennix::scene::Scene& scene = cullingScene();
    const std::vector<brennix::world::Tile*>& tiles = scene.getWorld().getTileManager().getEntities();
    std::vector<ferun::core::Vector> centres;
    for (const brennix::world::Tile* tile : tiles) {
        centres.push_back(tile->getPosition());
    }
    ferun::scene::Frustum frustum;
    frustum.update(scene.getSceneCamera());
    std::vector<ferun::core::Vector> normals;
    for (ferun::core::Vector normal : frustum.getNormals()) {
        normals.push_back(normal.normalize());
    }
    const std::vector<ferun::core::Vector>& points = frustum.getCenters();
    std::vector<std::uint8_t> inside(centres.size());
    for (auto _ : state) {
        for (std::size_t index = 0; index < centres.size(); ++index) {
            bool in = true;
            for (std::size_t plane = 0; plane < normals.size() && in; ++plane) {
                in = (centres[index] - points[plane]).dot(normals[plane]) <= 256;
            }
            inside[index] = in ? 1 : 0;
        }
        benchmark::DoNotOptimize(inside.data());
    }
    state.counters["tiles"] = static_cast<double>(centres.size());
}
BENCHMARK(BareSphereLoop)->Unit(benchmark::kMicrosecond)->Teardown(releaseViewScene);

// The minimap's three meshes of the largest map made anew, the whole map explored and every
// other tile in sight (a knowledge cell per tile, a unit's disc where one stands in sight), beside
// a bare copy of the same vertex and index bytes; "ratioToBareCopy" from batches of each in turn.
void MinimapUpdateOfTheLargestMap(benchmark::State& state)
{
    brennix::scene::Scene& scene = cullingScene();
    brennix::world::Player& player = scene.getWorld().getControlledPlayer();
    for (brennix::world::Tile* tile : scene.getWorld().getTileManager().getEntities()) {
        player.setExplored(*tile, true);
        player.setVisible(*tile, tile->getID() % 2 == 0);
    }
    brennix::scene::Minimap& minimap = *scene.getMinimap();
    scene.getCull().update(0.016);
    minimap.update(0.016);
    std::vector<std::vector<float>> vertices;
    std::vector<std::vector<std::uint32_t>> indices;
    const ferun::video::Mesh* meshes[] = {&minimap.getKnowledgeMesh(), &minimap.getIconMesh(),
                                          &minimap.getFrustumMesh()};
    for (const ferun::video::Mesh* mesh : meshes) {
        vertices.push_back(mesh->getVertices().getData());
        indices.push_back(mesh->getIndices() != nullptr ? mesh->getIndices()->getData() : std::vector<std::uint32_t>{});
    }
    std::vector<std::vector<float>> vertexCopies = vertices;
    std::vector<std::vector<std::uint32_t>> indexCopies = indices;
    const auto bareCopy = [&] {
        for (std::size_t mesh = 0; mesh < vertices.size(); ++mesh) {
            std::copy(vertices[mesh].begin(), vertices[mesh].end(), vertexCopies[mesh].begin());
            std::copy(indices[mesh].begin(), indices[mesh].end(), indexCopies[mesh].begin());
        }
        benchmark::DoNotOptimize(vertexCopies.data());
        benchmark::ClobberMemory();
    };
    for (auto _ : state) {
        minimap.update(0.016);
    }
    state.counters["quads"] =
        static_cast<double>((vertices[0].size() + vertices[1].size()) / (4 * brennix::scene::Minimap::quadStride));
    state.counters["ratioToBareCopy"] =
        ferun::bench::interleavedRatio([&] { minimap.update(0.016); }, bareCopy, 10, 10);
}
BENCHMARK(MinimapUpdateOfTheLargestMap)->Unit(benchmark::kMicrosecond)->Teardown(releaseViewScene);

// Argument: every post effect on (1) or the switchable ones off (0); the small map, built.
void FrameWithPostEffects(benchmark::State& state)
{
    std::unique_ptr<brennix::test::GameSceneHarness>& harness = viewScene();
    if (!harness) {
        harness = std::make_unique<brennix::test::GameSceneHarness>(5, 0, nullptr, false);
        harness->build();
        harness->get().update(0.016);
        harness->drawFrame();
    }
    brennix::scene::Scene& scene = harness->get();
    ferun::core::Configuration& configuration = harness->getVideo().getCore().getConfiguration();
    for (const char* key : {"Video/CloudShadows", "Video/DepthFog", "Video/DepthOfField", "Video/FXAA"}) {
        configuration.set(key, state.range(0) != 0 ? "1" : "0");
    }
    scene.applySettings();
    ferun::video::Video& video = scene.getVideo();
    double submitSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.update(0.016);
        ferun::video::PrimaryCommandBuffer commands(video);
        commands.setTrackingFrame(false);
        commands.build();
        commands.begin();
        scene.render(commands);
        commands.end();
        const auto recorded = std::chrono::steady_clock::now();
        commands.submit();
        video.getRenderer().advanceToNextFrame();
        const auto finished = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(recorded - start).count());
        submitSeconds += std::chrono::duration<double>(finished - recorded).count();
    }
    state.counters["submitMs"] = submitSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(FrameWithPostEffects)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Teardown(releaseViewScene);

} // namespace
