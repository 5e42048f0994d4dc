#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Condition/TileSelector.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Core.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Vector.h"
#include "Support/Allocations.h"
#include "Support/Timing.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <filesystem>

// One pick of a tile selector on the largest map (every tile rescored with one draw, the best
// free one taken), beside the floor it cannot go below: one draw per tile and nothing else.

namespace {

using namespace brennix::world;

using ferun::bench::dataDirectory;
using ferun::bench::withLocale;

class SelectorFixture {
public:
    SelectorFixture() : application(withLocale()), world(application)
    {
        world.addDataDirectory(dataDirectory / "World");
        world.computeDataChecksum(1);
        auto& sizes = world.getWorldParameters().getSizes();
        sizes.setActiveByID(static_cast<std::uint32_t>(sizes.getOptions().size() - 1));
        const auto width = static_cast<int>(world.getTileManager().getWidth());
        const auto height = static_cast<int>(world.getTileManager().getHeight());
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                Tile& tile = *world.getTileManager().add(std::make_unique<Tile>(world));
                tile.setPosition(ferun::core::Vector(static_cast<float>(column), static_cast<float>(row)));
                tile.setLevel(2);
            }
        }
        world.getTileManager().updateTiles();
    }

    HeadlessApplication application;
    World world;
};

class Everywhere : public CenterBiasedTileSelector {
public:
    using CenterBiasedTileSelector::CenterBiasedTileSelector;
    bool isExcluded(const Tile&) const override { return false; }
};

void TileSelectorSelect(benchmark::State& state)
{
    SelectorFixture fixture;
    ferun::core::Random::seed(1);
    auto selector = std::make_unique<Everywhere>(fixture.world);
    selector->initialize();
    std::int64_t allocations = 0;
    std::int64_t picks = 0;
    for (auto _ : state) {
        ferun::bench::allocations::start();
        Tile* tile = selector->select();
        ferun::bench::allocations::stop();
        allocations += ferun::bench::allocations::getCount();
        if (tile == nullptr || ++picks == 1000) {
            state.PauseTiming();
            selector = std::make_unique<Everywhere>(fixture.world);
            selector->initialize();
            picks = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(tile);
    }
    state.counters["tiles"] = static_cast<double>(selector->getScores().size());
    state.counters["allocations"] = static_cast<double>(allocations);
    // A pick beside one draw per tile, in alternating batches of this run: 400 picks of one
    // fresh selector, fewer than the 1,000 the loop above takes from each.
    selector = std::make_unique<Everywhere>(fixture.world);
    selector->initialize();
    const std::size_t tiles = fixture.world.getTileManager().getAllocatedSize();
    state.counters["ratioToDrawFloor"] = ferun::bench::interleavedRatio(
        [&selector] { benchmark::DoNotOptimize(selector->select()); },
        [tiles] {
            double sum = 0.0;
            for (std::size_t index = 0; index < tiles; ++index) {
                sum += ferun::core::Random::getReal(0.99, 1.0);
            }
            benchmark::DoNotOptimize(sum);
        },
        20, 20);
}
BENCHMARK(TileSelectorSelect)->Unit(benchmark::kMicrosecond);

// The floor: one draw per tile of the same map.
void TileSelectorDrawFloor(benchmark::State& state)
{
    SelectorFixture fixture;
    const std::size_t tiles = fixture.world.getTileManager().getAllocatedSize();
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t index = 0; index < tiles; ++index) {
            sum += ferun::core::Random::getReal(0.99, 1.0);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(TileSelectorDrawFloor)->Unit(benchmark::kMicrosecond);

} // namespace
