#include "Brennix/World/Type/Map/Climate.h"
#include "Brennix/World/Generator/Forests.h"
#include "Brennix/World/Generator/RuleTileSelector.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Random.h"

#include <cmath>

namespace brennix::world::generator {

namespace {

using Category = FeatureCategory;

} // namespace

void Forests::generate()
{
    const Climate& climate = world.getClimate();
    RuleTileSelector selector(
        world,
        [](const Tile& tile) {
            return isWater(tile) || hasCategory(tile, {Category::Building, Category::OssurnTomb, Category::Resource});
        },
        false,
        [&climate](const Tile& tile) {
            const double tropical = climate.getClimateAt(tile.getPosition()).tropical;
            return ferun::core::Random::getReal(0.0, 0.75 + 0.25 * tropical);
        });
    selector.initialize();
    growClusters(
        selector, getTruncatedCount("forestDensities"),
        [&climate](const Tile& tile) {
            const auto tropical =
                static_cast<std::uint32_t>(std::round(4.0 * climate.getClimateAt(tile.getPosition()).tropical));
            return drawBetween(tropical + 1, tropical + 8);
        },
        "Forest");
}

} // namespace brennix::world::generator
