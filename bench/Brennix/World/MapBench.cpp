#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Map/MovementArea.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Core.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

// The map's searches on the largest map (104 x 80 tiles): hills, water and forests scattered
// by a fixed seed. findPath beside boost::astar_search over the same graph with the same step
// costs, without a unit and with one; the range cache beside a fresh whole-map search per tile and range; the movement area
// and the attack preview of a unit with 8 movement.

namespace {

using Clock = std::chrono::steady_clock;
using namespace brennix::world;

using ferun::bench::dataDirectory;

// A forest and two units with 8 movement, written as a small mod: a walker, and a raider with the
// move and attack actions that the movement area and the attack preview ask their unit for.
class MapMod {
public:
    MapMod()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brennix-map-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        directory = pattern;
        write("Features/Forest.xml", R"(<feature category="Forest" blockingSight="1"><modifiers><modifier><effects><movementCost add="1"/></effects></modifier></modifiers></feature>)");
        write("Units/Walker.xml", R"(<unit faction="Alpha"><modifiers><modifier><effects><movementMax add="8"/><hitpointsMax add="9"/></effects></modifier></modifiers></unit>)");
        write("Units/Raider.xml", R"(<unit faction="Alpha"><modifiers><modifier><effects><movementMax add="8"/><hitpointsMax add="9"/></effects></modifier></modifiers><actions><move/><attack/></actions></unit>)");
    }
    ~MapMod() { std::filesystem::remove_all(directory); }

    std::filesystem::path directory;

private:
    void write(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path path = directory / "World" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" << content << "\n";
    }
};

class MapFixture {
public:
    MapFixture()
        : application(std::vector<std::filesystem::path>{mod.directory, dataDirectory}), world(application)
    {
        world.addDataDirectory(mod.directory / "World");
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        auto& sizes = world.getWorldParameters().getSizes();
        sizes.setActiveByID(static_cast<std::uint32_t>(sizes.getOptions().size() - 1));
        width = static_cast<int>(world.getTileManager().getWidth());
        height = static_cast<int>(world.getTileManager().getHeight());
        std::mt19937 random(1234);
        const FeatureType& forest = world.getFeatureTypeManager().get("Forest");
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                Tile& tile = *world.getTileManager().add(std::make_unique<Tile>(world));
                tile.setPosition(ferun::core::Vector(static_cast<float>(column), static_cast<float>(row)));
                const unsigned roll = random() % 100;
                tile.setLevel(roll < 8 ? 1 : roll < 18 ? 3 : 2);
                if (random() % 100 < 15) {
                    world.getFeatureManager().add(std::make_unique<Feature>(tile, forest, nullptr));
                }
            }
        }
        const auto start = Clock::now();
        world.getTileManager().updateTiles();
        rangeCacheSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        world.initializePathfinders();
        world.setLive(true);
        player = world.getPlayerManager().add(std::make_unique<Player>(world));
        player->setHuman(true);
        enemy = world.getPlayerManager().add(std::make_unique<Player>(world));
        world.getTileManager().forEach([this](Tile& tile) {
            player->setExplored(tile);
            player->setVisible(tile);
            if (!tile.isOnMapEdge() && tile.getLevel() >= 2) {
                land.push_back(&tile);
            }
        });
        world.setControlledPlayer(player);
        for (int index = 0; index < 200; ++index) {
            pairs.emplace_back(land[random() % land.size()], land[random() % land.size()]);
        }
    }

    Unit& placeUnit(Player& owner, Tile& tile, const std::string& type = "Walker")
    {
        Unit& unit = *world.getUnitManager().add(
            std::make_unique<Unit>(world, &world.getUnitTypeManager().get(type), &owner));
        // Its type's actions and weapons.
        unit.setTypeAndPlayer(world.getUnitTypeManager().get(type), owner);
        unit.setMovement(unit.getMovementMax());
        unit.setTile(&tile);
        tile.setUnit(&unit);
        return unit;
    }

    Tile& tileAt(int column, int row) const
    {
        return *world.getTileManager().getTile(ferun::core::Vector(static_cast<float>(column), static_cast<float>(row)));
    }

    MapMod mod;
    HeadlessApplication application;
    World world;
    int width = 0;
    int height = 0;
    double rangeCacheSeconds = 0.0;
    Player* player = nullptr;
    Player* enemy = nullptr;
    std::vector<Tile*> land;
    std::vector<std::pair<Tile*, Tile*>> pairs;
};

MapFixture& getMap()
{
    static MapFixture* map = [] {
        ferun::core::Core::setUTF8Locale();
        return new MapFixture();
    }();
    return *map;
}

// The calling thread's CPU time: on a shared machine a search's wall time mostly measures the
// other processes.
double threadMicros()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void reportPercentiles(benchmark::State& state, std::vector<double>& micros)
{
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

// The walker without a unit's rules: every step costs 1 and may change the level by less than 2.
void findPathUnitless(benchmark::State& state)
{
    MapFixture& map = getMap();
    Pathfinder& pathfinder = map.world.getPathfinder();
    std::vector<double> micros;
    std::size_t found = 0;
    for (auto _ : state) {
        for (const auto& [start, goal] : map.pairs) {
            PathParameters request(start, goal, nullptr);
            request.maxSteps = PathParameters::noLimit;
            request.maxLevelDifference = 2;
            const double begin = threadMicros();
            found += pathfinder.findPath(request).nodes.size();
            micros.push_back(threadMicros() - begin);
        }
    }
    benchmark::DoNotOptimize(found);
    reportPercentiles(state, micros);
}
BENCHMARK(findPathUnitless)->Unit(benchmark::kMillisecond);

// The textbook reference: boost's A* over an adjacency list of the same tiles and steps, with
// the same hex-distance heuristic, stopped at the goal.
struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
public:
    explicit GoalVisitor(std::size_t goal) : goal(goal) {}
    template <typename Graph>
    void examine_vertex(std::size_t vertex, const Graph&) const
    {
        if (vertex == goal) {
            throw FoundGoal();
        }
    }

private:
    std::size_t goal;
};

using WeightedGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                            boost::property<boost::edge_weight_t, float>>;

// The graph of the steps that change the level by less than 2 between tiles off the map edge
// (and, when landOnly, off the water), each weighing what entering its tile costs.
WeightedGraph makeGraph(MapFixture& map, const std::vector<float>& entryCosts, bool landOnly)
{
    WeightedGraph graph(map.world.getTileManager().getAllocatedSize());
    map.world.getTileManager().forEach([&](Tile& tile) {
        if (landOnly && tile.getLevel() <= 1) {
            return;
        }
        for (const Tile* neighbor : tile.getNeighbors()) {
            if (neighbor != nullptr && !neighbor->isOnMapEdge() && (!landOnly || neighbor->getLevel() > 1) &&
                std::llabs(static_cast<long long>(neighbor->getLevel()) - tile.getLevel()) < 2) {
                boost::add_edge(tile.getID(), neighbor->getID(), entryCosts[neighbor->getID()], graph);
            }
        }
    });
    return graph;
}

// One search of boost's A* from the start to the goal, timed in the calling thread's CPU time.
class BoostSearch {
public:
    BoostSearch(MapFixture& map, WeightedGraph graph)
        : map(map), graph(std::move(graph)), predecessors(boost::num_vertices(this->graph)),
          distances(boost::num_vertices(this->graph))
    {
    }

    double run(const Tile& start, const Tile& goal)
    {
        const TileManager& tiles = map.world.getTileManager();
        const auto heuristic = [&tiles, &goal](std::size_t vertex) {
            return static_cast<float>(tiles.find(static_cast<std::uint32_t>(vertex))->getDistance(goal));
        };
        const double begin = threadMicros();
        try {
            boost::astar_search(graph, start.getID(), heuristic,
                                boost::predecessor_map(predecessors.data())
                                    .distance_map(distances.data())
                                    .visitor(GoalVisitor(goal.getID())));
        } catch (const FoundGoal&) {
            ++found;
        }
        return threadMicros() - begin;
    }

    std::size_t found = 0;

private:
    MapFixture& map;
    WeightedGraph graph;
    std::vector<std::size_t> predecessors;
    std::vector<float> distances;
};

void boostAstar(benchmark::State& state)
{
    MapFixture& map = getMap();
    BoostSearch reference(map, makeGraph(map, std::vector<float>(map.world.getTileManager().getAllocatedSize(), 1.0f), false));
    std::vector<double> micros;
    for (auto _ : state) {
        for (const auto& [start, goal] : map.pairs) {
            micros.push_back(reference.run(*start, *goal));
        }
    }
    benchmark::DoNotOptimize(reference.found);
    reportPercentiles(state, micros);
}
BENCHMARK(boostAstar)->Unit(benchmark::kMillisecond);

// A unit with 8 movement and the full rules (movement cost from each tile's modifier pass),
// with a turn limit of the argument (0 for none). Beside each search, boost's A* over the same
// pair, its edges weighing what entering their tile costs this unit, worked out before timing:
// the searches' medians and 99th percentiles and the ratios of boost's to the pathfinder's.
void findPathUnit(benchmark::State& state)
{
    MapFixture& map = getMap();
    Pathfinder& pathfinder = map.world.getPathfinder();
    std::vector<float> entryCosts(map.world.getTileManager().getAllocatedSize(), 1.0f);
    {
        Unit& unit = map.placeUnit(*map.player, *map.land.front());
        map.world.getTileManager().forEach([&entryCosts, &unit](Tile& tile) {
            entryCosts[tile.getID()] = static_cast<float>(tile.getMovementCost(unit));
        });
        map.land.front()->setUnit(nullptr);
        map.world.getUnitManager().take(unit.getID());
    }
    BoostSearch reference(map, makeGraph(map, entryCosts, true));
    std::vector<double> micros;
    std::vector<double> boostMicros;
    std::size_t found = 0;
    for (auto _ : state) {
        for (const auto& [start, goal] : map.pairs) {
            if (start->getUnit() != nullptr || goal->getUnit() != nullptr) {
                continue;
            }
            Unit& unit = map.placeUnit(*map.player, *start);
            PathParameters request(start, goal, &unit);
            request.maxSteps = PathParameters::noLimit;
            request.maxTurns = state.range(0) == 0 ? PathParameters::noLimit : static_cast<std::uint32_t>(state.range(0));
            const double begin = threadMicros();
            found += pathfinder.findPath(request).nodes.size();
            micros.push_back(threadMicros() - begin);
            start->setUnit(nullptr);
            map.world.getUnitManager().take(unit.getID());
            boostMicros.push_back(reference.run(*start, *goal));
        }
    }
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(reference.found);
    reportPercentiles(state, micros);
    std::sort(boostMicros.begin(), boostMicros.end());
    state.counters["boost_median_us"] = boostMicros[boostMicros.size() / 2];
    state.counters["boost_p99_us"] = boostMicros[boostMicros.size() * 99 / 100];
    state.counters["speedup_median"] = state.counters["boost_median_us"] / state.counters["median_us"];
    state.counters["speedup_p99"] = state.counters["boost_p99_us"] / state.counters["p99_us"];
}
BENCHMARK(findPathUnit)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond);

// The range cache: one bounded search per tile over a reused, stamped array, beside a fresh
// whole-map search per tile and range.
void rangeCache(benchmark::State& state)
{
    MapFixture& map = getMap();
    std::size_t entries = 0;
    map.world.getTileManager().forEach([&entries](Tile& tile) {
        for (std::uint32_t range = 0; range < Tile::cachedRanges; ++range) {
            entries += tile.getNeighborsInRangeCached(range).size();
        }
    });
    for (auto _ : state) {
        const auto begin = Clock::now();
        map.world.getTileManager().updateTiles();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    state.counters["cache_MiB"] = static_cast<double>(entries * sizeof(Tile*)) / (1 << 20);
}
BENCHMARK(rangeCache)->UseManualTime()->Unit(benchmark::kMillisecond);

void rangeCacheFreshSearches(benchmark::State& state)
{
    MapFixture& map = getMap();
    for (auto _ : state) {
        std::size_t found = 0;
        map.world.getTileManager().forEach([&found](Tile& tile) {
            for (std::uint32_t range = 1; range < Tile::cachedRanges; ++range) {
                Tile::RangeSearch search;
                tile.searchTilesInRange(range, search);
                found += search.found.size();
            }
        });
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(rangeCacheFreshSearches)->Unit(benchmark::kMillisecond);

void movementArea(benchmark::State& state)
{
    MapFixture& map = getMap();
    Tile& centre = map.tileAt(map.width / 2, map.height / 2);
    centre.setLevel(2);
    Unit& unit = map.placeUnit(*map.player, centre, "Raider");
    MovementArea area(map.world);
    std::size_t reached = 0;
    for (auto _ : state) {
        reached = area.compute({nullptr, &unit}).size();
    }
    state.counters["tiles"] = static_cast<double>(reached);
    if (reached <= 1) {
        state.SkipWithError("the unit reached no tile beyond its own");
    }
    centre.setUnit(nullptr);
    map.world.getUnitManager().take(unit.getID());
}
BENCHMARK(movementArea)->Unit(benchmark::kMillisecond);

void attackPreview(benchmark::State& state)
{
    MapFixture& map = getMap();
    Tile& from = map.tileAt(map.width / 2 - 4, map.height / 2 + 2);
    Tile& at = map.tileAt(map.width / 2 + 2, map.height / 2 + 2);
    from.setLevel(2);
    at.setLevel(2);
    Unit& unit = map.placeUnit(*map.player, from, "Raider");
    unit.addWeapon(std::make_unique<Weapon>(map.world.getWeaponTypeManager().get("Rifle"), 1));
    Unit& target = map.placeUnit(*map.enemy, at);
    std::size_t nodes = 0;
    for (auto _ : state) {
        PathParameters request(&from, &at, &unit);
        request.maxSteps = PathParameters::noLimit;
        nodes = map.world.getPathfinder().getMostDamagingAttackPath(request).nodes.size();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    if (nodes == 0) {
        state.SkipWithError("no attack path was found");
    }
    from.setUnit(nullptr);
    at.setUnit(nullptr);
    map.world.getUnitManager().take(unit.getID());
    map.world.getUnitManager().take(target.getID());
}
BENCHMARK(attackPreview)->Unit(benchmark::kMillisecond);

} // namespace
