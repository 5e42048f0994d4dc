#include "Brennix/World/Generator/HolySites.h"
#include "Brennix/World/Generator/RuleTileSelector.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Random.h"

#include <cmath>

namespace brennix::world::generator {

namespace {

using Category = FeatureCategory;

} // namespace

void HolySites::generate()
{
    RuleTileSelector selector(
        world, [](const Tile& tile) { return !hasCategory(tile, {Category::HegemonRuins}); }, true);
    selector.initialize();
    const double wanted = std::round(static_cast<double>(getLandTileCount()) * getModifier("hegemonRuinsDensities") *
                                     getModifier("holySiteDensities"));
    const auto count = wanted > 0.0 ? static_cast<std::uint32_t>(wanted) : 0u;
    for (std::uint32_t placed = 0; placed < count; ++placed) {
        Tile* tile = selector.select();
        if (tile == nullptr) {
            break;
        }
        placeFeature(*tile, "HolySite");
    }
}

} // namespace brennix::world::generator
