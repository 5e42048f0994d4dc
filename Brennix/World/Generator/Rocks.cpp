#include "Brennix/World/Generator/Rocks.h"
#include "Brennix/World/Generator/RuleTileSelector.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Random.h"

namespace brennix::world::generator {

namespace {

using Category = FeatureCategory;

} // namespace

void Rocks::generate()
{
    RuleTileSelector selector(world, [](const Tile& tile) {
        return isWater(tile) || hasCategory(tile, {Category::Building, Category::Forest, Category::Resource});
    });
    selector.initialize();
    const auto count = static_cast<std::uint32_t>(0.25 * selector.getUnmaskedCount());
    growClusters(selector, count, [](const Tile&) { return drawBetween(1, 4); }, "Rocks");
}

} // namespace brennix::world::generator
