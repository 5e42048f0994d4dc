#include "Brennix/World/Generator/RuleTileSelector.h"
#include "Brennix/World/Generator/ZuboidFungus.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Random.h"

namespace brennix::world::generator {

namespace {

using Category = FeatureCategory;

bool isWater(const Tile& tile) { return tile.getLevel() < 2; }

std::uint32_t drawBetween(std::uint32_t min, std::uint32_t max) { return ferun::core::Random::getInt(min, max); }

} // namespace

void ZuboidFungus::generate()
{
    RuleTileSelector selector(world, [](const Tile& tile) {
        return isWater(tile) || tile.isOnMapEdge() || tile.getUnit() != nullptr ||
               hasCategory(tile, {Category::Forest, Category::OssurnTomb, Category::Resource, Category::WireWeed});
    });
    selector.initialize();
    growClusters(
        selector, getRoundedCount("zuboidFungusDensities"), [](const Tile&) { return drawBetween(1, 4); },
        "ZuboidFungus");
}

} // namespace brennix::world::generator
