#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/CPU.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// One recomputation of a player's resources, as every turn and every change asks for it: 150
// units and 15 cities of 12 building groups of 3 buildings (a late game's empire), on one worker
// per pool, on four and on one per hardware thread. Both give the same blocks; the time must stay well under a 60 Hz frame
// (16.7 ms).

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;

constexpr int cityCount = 15;
constexpr int groupsPerCity = 12;
constexpr int buildingsPerGroup = 3;
constexpr int unitCount = 150;

// Twelve building types of the Compact that yield and cost upkeep, written as a small mod.
class ResourceMod {
public:
    ResourceMod()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brennix-resource-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        directory = pattern;
        for (int index = 0; index < groupsPerCity; ++index) {
            write("Buildings/Alpha/Bench" + std::to_string(index) + ".xml",
                  R"(<building><modifiers><modifier><effects><food add="2"/><ore add="1"/><production add="1"/>)"
                  R"(<energyUpkeep base="1"/><populationRequired base="1"/><slotsRequired base="0"/>)"
                  R"(</effects></modifier></modifiers></building>)");
        }
    }
    ~ResourceMod() { std::filesystem::remove_all(directory); }

    std::filesystem::path directory;

private:
    void write(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path path = directory / "World" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" << content << "\n";
    }
};

class ResourceFixture {
public:
    ResourceFixture() : application(std::vector<std::filesystem::path>{mod.directory, dataDirectory}), world(application)
    {
        world.addDataDirectory(mod.directory / "World");
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        for (int index = 0; index < cityCount * 2; ++index) {
            Tile& tile = *world.getTileManager().add(std::make_unique<Tile>(world));
            tile.setPosition(ferun::core::Vector(static_cast<float>(index * 3), 1.0f));
        }
        world.setLive(true);
        player = world.getPlayerManager().add(std::make_unique<Player>(world, &world.getFactionManager().get("Alpha")));
        player->setDifficulty(2);
        for (int index = 0; index < cityCount; ++index) {
            Tile& tile = *world.getTileManager().find(static_cast<std::uint32_t>(index * 2));
            City& city = *world.getCityManager().add(std::make_unique<City>(*player, tile));
            city.found();
            city.getResources().setPopulation(20);
            for (int group = 0; group < groupsPerCity; ++group) {
                const auto& type = world.getBuildingTypeManager().get("Alpha/Bench" + std::to_string(group));
                for (int building = 0; building < buildingsPerGroup; ++building) {
                    Building& added =
                        *world.getBuildingManager().add(std::make_unique<Building>(type, tile, city, true));
                    city.addBuilding(added);
                }
            }
        }
        const auto& trooper = world.getUnitTypeManager().get("Alpha/Trooper");
        while (static_cast<int>(player->getUnits().size()) < unitCount) {
            world.getUnitManager().add(std::make_unique<Unit>(world, &trooper, player));
        }
    }

    ResourceMod mod;
    HeadlessApplication application;
    World world;
    Player* player = nullptr;
};

ResourceFixture& getFixture()
{
    static ResourceFixture fixture;
    return fixture;
}

void PlayerResourcesCompute(benchmark::State& state)
{
    ResourceFixture& fixture = getFixture();
    const std::size_t threads =
        state.range(0) == 0 ? ferun::core::CPU::getHardwareConcurrency() : static_cast<std::size_t>(state.range(0));
    fixture.world.setResourceThreads(threads);
    for (auto _ : state) {
        fixture.player->getResources().compute();
        benchmark::DoNotOptimize(fixture.player->getResources().getPopulation());
    }
    state.counters["threads"] = static_cast<double>(threads);
    state.counters["groups"] = cityCount * groupsPerCity + cityCount * 2;
}
BENCHMARK(PlayerResourcesCompute)->Arg(1)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
