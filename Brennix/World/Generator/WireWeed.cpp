#include "Brennix/World/Generator/LumveyGates.h"
#include "Brennix/World/Generator/OssurnTombs.h"
#include "Brennix/World/Generator/RuleTileSelector.h"
#include "Brennix/World/Generator/WireWeed.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Random.h"

namespace brennix::world::generator {

namespace {

using Category = FeatureCategory;

} // namespace

void WireWeed::generate()
{
    RuleTileSelector selector(world, [](const Tile& tile) {
        return isWater(tile) || tile.getUnit() != nullptr ||
               hasCategory(tile, {Category::Building, Category::Forest, Category::HolySite, Category::OssurnTomb,
                                  Category::Resource});
    });
    selector.initialize();
    keepNeighborsFree(selector, tombs.getTiles());
    keepNeighborsFree(selector, gates.getTiles());
    growClusters(
        selector, getTruncatedCount("wireWeedDensities"), [](const Tile&) { return drawBetween(1, 4); }, "WireWeed");
}

} // namespace brennix::world::generator
