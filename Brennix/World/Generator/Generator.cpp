#include "Brennix/World/Generator/Generator.h"

#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Condition/TileSelector.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Random.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace brennix::world::generator {

void Generator::deserializeNode(const Node& node) { FERUN_LOG_WARNING("Invalid node \"" + node.first + "\""); }

std::uint32_t Generator::getLandTileCount() const
{
    const double slots = static_cast<double>(world.getTileManager().getAllocatedSize());
    return static_cast<std::uint32_t>(slots * getModifier("landMasses"));
}

double Generator::getModifier(const std::string& listName) const
{
    return world.getWorldParameters().getModifierOptions(listName).getActive().getModifier();
}

std::uint32_t Generator::getRoundedCount(const std::string& listName) const
{
    const double count = std::round(static_cast<double>(getLandTileCount()) * getModifier(listName));
    return count > 0.0 ? static_cast<std::uint32_t>(count) : 0;
}

std::uint32_t Generator::getTruncatedCount(const std::string& listName) const
{
    const double count = std::trunc(static_cast<double>(getLandTileCount()) * getModifier(listName));
    return count > 0.0 ? static_cast<std::uint32_t>(count) : 0;
}

Feature& Generator::placeFeature(Tile& tile, const std::string& type) const
{
    const FeatureType& featureType = world.getFeatureTypeManager().get(type, true);
    return *world.getFeatureManager().add(
        std::make_unique<Feature>(tile, featureType, world.getPlayerManager().findNeutral()));
}

Unit& Generator::placeUnit(Tile& tile, const std::string& type, Player& player) const
{
    const UnitType& unitType = world.getUnitTypeManager().get(type, true);
    Unit& unit = *world.getUnitManager().add(std::make_unique<Unit>(world, &unitType, &player));
    unit.setTile(&tile);
    unit.setHomeTile(&tile);
    tile.setUnit(&unit);
    return unit;
}

std::uint32_t Generator::growClusters(TileSelector& selector, std::uint32_t count,
                                      const std::function<std::uint32_t(const Tile&)>& drawSize,
                                      const std::string& feature) const
{
    std::uint32_t covered = 0;
    while (count > 0) {
        Tile* tile = selector.select();
        if (tile == nullptr) {
            break;
        }
        const std::uint32_t size = drawSize(*tile);
        const std::vector<Tile*> cluster = selector.selectRegion(*tile, static_cast<int>(std::min(count, size)));
        for (Tile* taken : cluster) {
            placeFeature(*taken, feature);
        }
        count -= static_cast<std::uint32_t>(cluster.size());
        covered += static_cast<std::uint32_t>(cluster.size());
    }
    return covered;
}

bool Generator::hasCategory(const Tile& tile, std::initializer_list<FeatureCategory> categories)
{
    for (const FeatureCategory category : categories) {
        if (tile.getFeatureByCategory(category) != nullptr) {
            return true;
        }
    }
    return false;
}

bool Generator::isWater(const Tile& tile) { return tile.getLevel() < 2; }

std::uint32_t Generator::drawBetween(std::uint32_t min, std::uint32_t max)
{
    return ferun::core::Random::getInt(min, max);
}

void Generator::keepNeighborsFree(TileSelector& selector, const std::vector<Tile*>& tiles) const
{
    for (const Tile* tile : tiles) {
        std::vector<Tile*> around = tile->getNeighborsInRangeCached(1);
        std::uint32_t kept = 0;
        while (!around.empty() && kept < 5) {
            const Tile* neighbor = ferun::core::Random::getFromVector(around);
            const std::uint32_t high = std::max(neighbor->getLevel(), tile->getLevel());
            const std::uint32_t low = std::min(neighbor->getLevel(), tile->getLevel());
            if (neighbor->getLevel() > 1 && high - low < 2 &&
                neighbor->getFeatureByCategory(FeatureCategory::WireWeed) == nullptr) {
                selector.setMasked(*neighbor, true);
                ++kept;
            }
        }
    }
}

} // namespace brennix::world::generator
