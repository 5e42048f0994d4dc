#include "Brennix/World/Action/Player/DeployCity.h"
#include "Brennix/World/Map/CitySiteSurvey.h"
#include "Brennix/World/Action/GenericAction.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/ThreadPool.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

// The tutorial's highlight of the two best city sites: a human player's deployment scores every
// explored tile of the largest map on the spot (free slots, edge distance, neighbourhood), once
// per frame while the action is selected. Measured beside the 16.7 ms of a 60 Hz frame.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;

class SettlingFixture {
public:
    SettlingFixture() : application(std::vector<std::filesystem::path>{dataDirectory}), world(application)
    {
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        auto& sizes = world.getWorldParameters().getSizes();
        sizes.setActiveByID(static_cast<std::uint32_t>(sizes.getOptions().size() - 1));
        const auto width = static_cast<int>(world.getTileManager().getWidth());
        const auto height = static_cast<int>(world.getTileManager().getHeight());
        std::mt19937 random(77);
        const FeatureType& grass = world.getFeatureTypeManager().get("Grassland");
        const FeatureType& ore = world.getFeatureTypeManager().get("OreField");
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                Tile& tile = *world.getTileManager().add(std::make_unique<Tile>(world));
                tile.setPosition(ferun::core::Vector(static_cast<float>(column), static_cast<float>(row)));
                tile.setLevel(random() % 100 < 10 ? 1 : 2);
                world.getFeatureManager().add(std::make_unique<Feature>(tile, grass, nullptr));
                if (random() % 100 < 20) {
                    world.getFeatureManager().add(std::make_unique<Feature>(tile, ore, nullptr));
                }
            }
        }
        world.getTileManager().updateTiles();
        world.initializePathfinders();
        world.setLive(true);
        player = world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get("Alpha")));
        player->setHuman(true);
        world.getTileManager().forEach([this](Tile& tile) {
            player->setExplored(tile);
            player->setVisible(tile);
            ++tiles;
        });
        auto made = std::make_unique<action::GenericAction<action::DeployCity>>(world);
        made->setActor(player);
        deploy = static_cast<action::DeployCity*>(world.getActionManager().add(std::move(made)));
        player->getActions().insert(*deploy);
    }

    HeadlessApplication application;
    World world;
    Player* player = nullptr;
    action::DeployCity* deploy = nullptr;
    std::size_t tiles = 0;
};

SettlingFixture& getSettling()
{
    static SettlingFixture* fixture = [] {
        ferun::core::Core::setUTF8Locale();
        return new SettlingFixture();
    }();
    return *fixture;
}

void deployCitySuggestedTargets(benchmark::State& state)
{
    SettlingFixture& fixture = getSettling();
    std::size_t found = 0;
    for (auto _ : state) {
        found += fixture.deploy->getSuggestedTargets().size();
    }
    benchmark::DoNotOptimize(found);
    state.counters["explored_tiles"] = static_cast<double>(fixture.tiles);
    state.counters["frame_ms"] = 1000.0 / 60.0;
    state.counters["workers"] = static_cast<double>(fixture.world.getThreadPool().getThreadCount());
}
BENCHMARK(deployCitySuggestedTargets)->Unit(benchmark::kMillisecond);

// The survey behind the highlights on one worker, beside the run above: what the world's workers
// gain over one.
void deployCitySiteSurveyOneWorker(benchmark::State& state)
{
    SettlingFixture& fixture = getSettling();
    ferun::core::ThreadPool pool(1);
    double sum = 0.0;
    for (auto _ : state) {
        const std::vector<double> scores =
            CitySiteSurvey(*fixture.player, fixture.world.getTileManager(), pool).scoreExplored();
        sum += scores.front();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["explored_tiles"] = static_cast<double>(fixture.tiles);
}
BENCHMARK(deployCitySiteSurveyOneWorker)->Unit(benchmark::kMillisecond);

} // namespace
