#include "Brennix/World/Generator/RuleTileSelector.h"
#include "Brennix/World/Generator/ZuboidFungus.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Random.h"

namespace brennix::world::generator {

namespace {

using Category = FeatureCategory;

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
