#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/TileManager.h"
#include "Brennix/World/TileSelector.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Vector.h"
#include "Support/Allocations.h"

#include <benchmark/benchmark.h>

#include <filesystem>

// One pick of a tile selector on the largest map (every tile rescored with one draw, the best
// free one taken), beside the floor it cannot go below: one draw per tile and nothing else.

namespace {

using namespace brennix::world;

const std::filesystem::path dataDirectory = BRENNIX_DATA_DIRECTORY;

class SelectorFixture {
public:
    SelectorFixture() : application(std::vector<std::filesystem::path>{dataDirectory}), world(application)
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
