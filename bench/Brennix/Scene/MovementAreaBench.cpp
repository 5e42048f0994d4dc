#include "Brennix/Scene/Overlay/MovementAreaOutline.h"
#include "Brennix/World/HeadlessApplication.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/World.h"
#include "Support/WorldData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <vector>

// The outline of a 500-tile movement area (the tiles nearest one in the middle of the largest
// map preset), beside a bare pass over the same edges that only asks each neighbour whether it
// is in the area. "ratio" is the outline's time over the bare pass's: what the ribbons' points,
// tangents and vertex writes cost on top of walking the edges.

namespace {

using Clock = std::chrono::steady_clock;
using namespace brennix::world;

class OutlineAreaFixture {
public:
    OutlineAreaFixture() : application(ferun::bench::withLocale()), world(application)
    {
        world.addDataDirectory(ferun::bench::dataDirectory / "World");
        world.computeDataChecksum(1);
        auto& sizes = world.getWorldParameters().getSizes();
        sizes.setActiveByID(static_cast<std::uint32_t>(sizes.getOptions().size() - 1));
        const auto width = static_cast<int>(world.getTileManager().getWidth());
        const auto height = static_cast<int>(world.getTileManager().getHeight());
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                Tile& tile = *world.getTileManager().add(std::make_unique<Tile>(world));
                tile.setPosition(ferun::core::Vector(static_cast<float>(column), static_cast<float>(row)));
            }
        }
        world.getTileManager().updateTiles();
        // Breadth first from the middle: a round area of 500 tiles.
        const Tile* middle = world.getTileManager().getTile(ferun::core::Vector(static_cast<float>(width / 2),
                                                                               static_cast<float>(height / 2)));
        std::deque<const Tile*> open{middle};
        area.insert(middle);
        while (!open.empty() && area.size() < 500) {
            const Tile* tile = open.front();
            open.pop_front();
            for (const Tile* neighbor : tile->getNeighbors()) {
                if (neighbor != nullptr && area.size() < 500 && area.insert(neighbor).second) {
                    open.push_back(neighbor);
                }
            }
        }
    }

    HeadlessApplication application;
    World world;
    std::set<const Tile*> area;
};

OutlineAreaFixture& getOutlineAreaFixture()
{
    static OutlineAreaFixture fixture;
    return fixture;
}

std::size_t bareEdgePass(const std::set<const Tile*>& area)
{
    std::size_t outer = 0;
    for (const Tile* tile : area) {
        for (const Tile* neighbor : tile->getNeighbors()) {
            outer += neighbor == nullptr || area.count(neighbor) == 0 ? 1 : 0;
        }
    }
    return outer;
}

void MovementAreaOutline500(benchmark::State& state)
{
    const std::set<const Tile*>& area = getOutlineAreaFixture().area;
    const ferun::core::Vector color(0.2f, 0.85f, 0.3f, 0.75f);
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    double outline = 0.0;
    double bare = 0.0;
    std::size_t edges = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        vertices.clear();
        indices.clear();
        brennix::scene::overlay::MovementAreaOutline(vertices, indices).addArea(area, color);
        benchmark::DoNotOptimize(vertices.data());
        const auto middle = Clock::now();
        edges = bareEdgePass(area);
        benchmark::DoNotOptimize(edges);
        outline += std::chrono::duration<double>(middle - start).count();
        bare += std::chrono::duration<double>(Clock::now() - middle).count();
    }
    state.counters["edges"] = static_cast<double>(edges);
    state.counters["vertices"] = static_cast<double>(vertices.size() / brennix::scene::overlay::MovementAreaOutline::vertexSize);
    state.counters["ratio"] = bare > 0.0 ? outline / bare : 0.0;
}
BENCHMARK(MovementAreaOutline500)->Unit(benchmark::kMicrosecond);

} // namespace
