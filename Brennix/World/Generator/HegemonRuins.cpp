#include "Brennix/World/Generator/HegemonRuins.h"
#include "Brennix/World/Generator/RuleTileSelector.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Random.h"

namespace brennix::world::generator {

namespace {

using Category = FeatureCategory;

} // namespace

void HegemonRuins::generate()
{
    RuleTileSelector selector(world, [](const Tile& tile) {
        return isWater(tile) || tile.isOnMapEdge() || tile.getUnit() != nullptr ||
               hasCategory(tile, {Category::Forest, Category::OssurnTomb, Category::Resource, Category::Rocks});
    });
    selector.initialize();
    growClusters(
        selector, getTruncatedCount("hegemonRuinsDensities"), [](const Tile&) { return drawBetween(1, 12); },
        "HegemonRuin");
}

} // namespace brennix::world::generator
