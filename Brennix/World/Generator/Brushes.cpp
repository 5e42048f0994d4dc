#include "Brennix/World/Generator/Brushes.h"
#include "Brennix/World/Generator/RuleTileSelector.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Random.h"

namespace brennix::world::generator {

namespace {

using Category = FeatureCategory;

} // namespace

void Brushes::generate()
{
    RuleTileSelector selector(world, [](const Tile& tile) {
        return isWater(tile) || hasCategory(tile, {Category::Forest, Category::Resource});
    });
    selector.initialize();
    const auto count = static_cast<std::uint32_t>(0.25 * selector.getUnmaskedCount());
    growClusters(selector, count, [](const Tile&) { return drawBetween(1, 4); }, "Brush");
    world.getTileManager().forEach([&](Tile& tile) {
        if (!selector.isMasked(tile)) {
            placeFeature(tile, "LightBrush");
        }
    });
}

} // namespace brennix::world::generator
