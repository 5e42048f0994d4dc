#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Condition/TileSelector.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Generator/WorldGenerator.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/XMLResource.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A whole map generation on the large stress preset (128 x 96 tiles) with 8 players, on one
// thread, with the process's peak memory beside it; and one selector pick on that map, the
// generator's inner loop (every pick rescores every tile). The machine is shared, so each has a
// reference measured in the same run: sorting a million random integers beside the generation,
// one random draw and comparison per tile beside the pick.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;

struct NewGame {
    NewGame() : application(std::vector<std::filesystem::path>{dataDirectory}), world(application)
    {
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        auto& parameters = world.getWorldParameters();
        parameters.getSizes().setActiveByID(static_cast<std::uint32_t>(parameters.getSizes().getOptions().size() - 1));
        parameters.seed = 8;
        for (int index = 0; index < 8; ++index) {
            const Faction& faction = world.getFactionManager().get(index % 2 == 0 ? "Alpha" : "Beta");
            world.getPlayerManager().add(std::make_unique<Player>(world, &faction));
        }
    }

    HeadlessApplication application;
    World world;
};

long peakKibibytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A 32-bit FNV-1a over every tile's level, features, label, river directions and unit, so a
// change made for speed that changes the map shows in the printed figures.
double mapFingerprint(World& world)
{
    std::uint32_t hash = 2166136261u;
    const auto add = [&hash](const std::string& text) {
        for (const char character : text) {
            hash = (hash ^ static_cast<unsigned char>(character)) * 16777619u;
        }
    };
    world.getTileManager().forEach([&add](const Tile& tile) {
        add(std::to_string(tile.getID()) + ":" + std::to_string(tile.getLevel()));
        for (const Feature* feature : tile.getFeatures()) {
            add(" " + feature->getType().ferun::core::XMLResource::getName());
        }
        add(" " + tile.getLabel() + " " + std::to_string(tile.getRiverInDirection()) +
            std::to_string(tile.getRiverOutDirection()));
        if (const Unit* unit = tile.getUnit()) {
            add(" " + unit->getType().ferun::core::XMLResource::getName());
        }
        add("\n");
    });
    return static_cast<double>(hash);
}

void GenerateLargeMap(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<NewGame>();
        state.ResumeTiming();
        game->world.getWorldGenerator().generate();
        state.PauseTiming();
        state.counters["tiles"] = static_cast<double>(game->world.getTileManager().getAllocatedSize());
        state.counters["fingerprint"] = mapFingerprint(game->world);
        game.reset();
        state.ResumeTiming();
    }
    state.counters["peakMiB"] = static_cast<double>(peakKibibytes()) / 1024.0;
}
BENCHMARK(GenerateLargeMap)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReferenceSortMillion(benchmark::State& state)
{
    ferun::core::Random::seed(1);
    std::vector<std::uint32_t> values(1000000);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::uint32_t& value : values) {
            value = ferun::core::Random::getInt(0u, 0xFFFFFFFFu);
        }
        state.ResumeTiming();
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(ReferenceSortMillion)->Unit(benchmark::kMillisecond);

// One pick of a plain selector over the generated large map's land.
class LandSelector : public TileSelector {
public:
    using TileSelector::TileSelector;

    bool isExcluded(const Tile& tile) const override { return tile.getLevel() < 2; }
};

void SelectorPick(benchmark::State& state)
{
    NewGame game;
    game.world.getWorldGenerator().generate();
    ferun::core::Random::seed(1);
    LandSelector selector(game.world);
    selector.initialize();
    std::int64_t picks = 0;
    for (auto _ : state) {
        if (selector.select() == nullptr) {
            state.PauseTiming();
            selector.initialize();
            state.ResumeTiming();
        }
        ++picks;
    }
    state.counters["tiles"] = static_cast<double>(game.world.getTileManager().getAllocatedSize());
    state.SetItemsProcessed(picks);
}
BENCHMARK(SelectorPick)->Unit(benchmark::kMicrosecond);

// The least a pick can do: one draw and one comparison per tile of the large map.
void ReferenceTilePass(benchmark::State& state)
{
    ferun::core::Random::seed(1);
    std::vector<double> scores(128 * 96, 0.5);
    for (auto _ : state) {
        double best = -1.0;
        for (double& score : scores) {
            score = std::min(score, ferun::core::Random::getReal(0.99, 1.0));
            best = std::max(best, score);
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(ReferenceTilePass)->Unit(benchmark::kMicrosecond);

} // namespace
