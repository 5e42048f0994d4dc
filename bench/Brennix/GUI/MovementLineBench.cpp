#include "Brennix/Scene/Overlay/MovementLine.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Map/Path.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Support/WholeGame.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/FramebufferManager.h"

#include "Support/BenchVideo.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

// From a right click on a tile to the movement line shown for the selected unit: the path from
// the unit to the tile searched as the selection controller asks for it (the controlled player's
// view, no step limit, stopping at zones of control) and the line's meshes built from it (curve,
// turn counters and their lines), in the game scene over the project's data, beside one bare
// search of the same path. "ratio" is the click's time over the bare search's: what the line
// costs on top of finding the way.

namespace {

using Clock = std::chrono::steady_clock;
using namespace brennix::world;

// A new game of two players on the small map, its scene built, with a unit of the controlled
// player and a tile some steps away that it can walk to.
class ClickedMap {
public:
    ClickedMap() : video(ferun::bench::dataDirectory), application(ferun::bench::withLocale()), world(application)
    {
        ferun::video::Video& engine = video.get();
        ferun::core::Configuration& configuration = engine.getCore().getConfiguration();
        configuration.set("Video/MultiThreadedRendering", "0");
        configuration.set("Video/ShadowQuality", "0");
        // The game's own defaults of the day's cycle.
        configuration.set("Video/FixedTimeOfDay", "0");
        configuration.set("Video/FixedTimeOfDayAt", "0.5");
        // The game's own defaults of the settings the scene reads.
        configuration.set("Video/ShowCliffHighlights", "1");
        configuration.set("Video/ShowGrid", "0");
        configuration.set("General/ScrollAcceleration", "0.9");
        configuration.set("General/ScrollSpeed", "0.5");
        for (const char* effect : {"Video/CloudShadows", "Video/DepthFog", "Video/DepthOfField", "Video/FXAA"}) {
            configuration.set(effect, "1");
        }
        engine.getCore().getColorManager().setFromDirectory(ferun::bench::dataDirectory / "Core" / "Colors");
        // The overlays' materials (the bench video registers the other folders), then the
        // managers' fallbacks and the overlay's pipelines, as the game's data load gives them.
        engine.getMaterialManager().addDirectory(ferun::bench::dataDirectory / "Video" / "Materials");
        engine.getBlueprintManager().loadUnloaded(1);
        for (const auto& [name, manager] : std::vector<std::pair<const char*, ferun::core::Blueprintable*>>{
                 {"TextureManager", &engine.getTextureManager()},
                 {"MeshManager", &engine.getMeshManager()},
                 {"MaterialManager", &engine.getMaterialManager()}}) {
            manager->setBlueprint(&engine.getBlueprintManager().get(name, false));
        }
        engine.getShaderManager().loadUnloaded(1);
        engine.getTextureManager().loadUnloaded(1);
        engine.getRenderPassManager().loadUnloaded(1);
        engine.getFramebufferManager().loadUnloaded(1);
        engine.getPipelineManager().loadUnloaded(1);
        engine.getMaterialManager().loadUnloaded(1);
        engine.getMeshManager().loadUnloaded(1);
        engine.getShaderManager().buildAll(1);
        engine.getRenderPassManager().buildAll(1);
        engine.getPipelineManager().buildAll(1);

        world.addDataDirectory(ferun::bench::dataDirectory / "World");
        world.computeDataChecksum(1);
        game = std::make_unique<brennix::test::WholeGame>(world, brennix::test::WholeGame::Setup{{"Alpha", "Beta"}, 0, 1, 1});
        Player& player = *game->getSeats().front();
        world.setControlledPlayer(&player);
        scene = std::make_unique<brennix::scene::Scene>(engine, nullptr, world);
        scene->getBlueprintManager().addDirectory(ferun::bench::dataDirectory / "Scene" / "Blueprints");
        scene->getBlueprintManager().loadUnloaded(1);
        scene->setup();
        scene->buildAsync();
        scene->joinBuild();

        // The farthest tile within eight steps that the unit's path reaches over land.
        for (Unit* candidate : world.getUnitManager().getAll()) {
            if (candidate == nullptr || &candidate->getPlayer() != &player || candidate->isImmobile() || candidate->isHeadquarters()) {
                continue;
            }
            for (Tile* tile : candidate->getTile().getTilesInRange(8, 0)) {
                if (tile->getUnit() != nullptr || tile->getCity() != nullptr) {
                    continue;
                }
                const std::size_t length = findPath(*candidate, *tile).nodes.size();
                if (length > steps && length <= 9) {
                    unit = candidate;
                    target = tile;
                    steps = length;
                }
            }
            if (unit != nullptr) {
                break;
            }
        }
    }
    ClickedMap(const ClickedMap&) = delete;
    ClickedMap& operator=(const ClickedMap&) = delete;
    ~ClickedMap() { scene.reset(); }

    // The search the selection controller makes for the hovered tile.
    const Path& findPath(Unit& mover, Tile& tile)
    {
        PathParameters request(mover.findTile(), &tile, &mover);
        request.useControlledPlayerView = true;
        request.maxSteps = PathParameters::noLimit;
        request.stopAtZoneOfControl = true;
        return world.getPathfinder().findPath(request);
    }

    ferun::bench::BenchVideo video;
    HeadlessApplication application;
    World world;
    std::unique_ptr<brennix::test::WholeGame> game;
    std::unique_ptr<brennix::scene::Scene> scene;
    Unit* unit = nullptr;
    Tile* target = nullptr;
    std::size_t steps = 0;
};

ClickedMap& clickedMap()
{
    static ClickedMap instance;
    return instance;
}

void RightClickToMovementLine(benchmark::State& state)
{
    ClickedMap& map = clickedMap();
    if (map.unit == nullptr) {
        state.SkipWithError("no unit of the controlled player has a tile to walk to");
        return;
    }
    brennix::scene::overlay::MovementLine& line = map.scene->getOverlay().getMovementLine();
    double click = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        line.set(&map.findPath(*map.unit, *map.target));
        benchmark::DoNotOptimize(line.getPoints().data());
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(map.findPath(*map.unit, *map.target).nodes.size());
        click += std::chrono::duration<double>(middle - start).count();
        bare += std::chrono::duration<double>(Clock::now() - middle).count();
    }
    line.set(nullptr);
    state.counters["steps"] = static_cast<double>(map.steps);
    state.counters["click_us"] = click / static_cast<double>(state.iterations()) * 1e6;
    state.counters["search_us"] = bare / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = bare > 0.0 ? click / bare : 0.0;
}
BENCHMARK(RightClickToMovementLine)->Unit(benchmark::kMicrosecond);

} // namespace
