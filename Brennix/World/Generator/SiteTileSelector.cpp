#include "Brennix/World/Generator/SiteTileSelector.h"

#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"

#include <cstdint>

namespace brennix::world::generator {

namespace {

// The tile's percentage modifiers on one yield for the player, as a factor.
template <typename A>
double multiplier(const Tile& tile, const ModifierParameters& parameters)
{
    GenericAttribute<A> attribute(0.0);
    tile.modify(attribute, parameters);
    return attribute.mult;
}

} // namespace

bool SiteTileSelector::isExcluded(const Tile& tile) const
{
    if (tile.getDistanceToMapEdge() <= 2) {
        return true;
    }
    const auto freeSlots = static_cast<std::int64_t>(tile.getBuildingSlots(&player)) -
                           static_cast<std::int64_t>(tile.getUsedBuildingSlots());
    if (freeSlots <= 1) {
        return true;
    }
    if (!gates && tile.getFeatureByCategory(FeatureCategory::River) != nullptr) {
        return true;
    }
    const ModifierParameters parameters(player);
    double sum = (multiplier<attribute::Energy>(tile, parameters) - 1.0) +
                 (multiplier<attribute::Ore>(tile, parameters) - 1.0) +
                 (multiplier<attribute::Research>(tile, parameters) - 1.0) +
                 (multiplier<attribute::Influence>(tile, parameters) - 1.0) +
                 2.0 * (multiplier<attribute::Production>(tile, parameters) - 1.0) +
                 2.0 * (multiplier<attribute::Loyalty>(tile, parameters) - 1.0);
    if (gates) {
        sum += multiplier<attribute::Food>(tile, parameters) - 1.0;
    }
    if (sum < 0.2) {
        return true;
    }
    std::uint32_t rough = 0;
    for (const Tile* neighbor : tile.getNeighborsInRangeCached(1)) {
        const std::uint32_t high = std::max(neighbor->getLevel(), tile.getLevel());
        const std::uint32_t low = std::min(neighbor->getLevel(), tile.getLevel());
        if (neighbor->getLevel() < 2 || high - low > 1) {
            ++rough;
        }
    }
    if (rough >= 2) {
        return true;
    }
    for (const Tile* near : tile.getNeighborsInRangeCached(2)) {
        if (near->getFeatureByCategory(FeatureCategory::Resource) != nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace brennix::world::generator
