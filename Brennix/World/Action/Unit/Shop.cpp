#include "Brennix/World/Action/Unit/Shop.h"

#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"

#include <algorithm>
#include <vector>

namespace brennix::world::action {

Shop::Shop(World& world) : UnitAction(world)
{
    getUnitData().consumedActionPoints = 0.0;
    getUnitData().requiredActionPoints = 0.0;
    getUnitData().consumedMovement = 0.0;
}

Feature* Shop::getShop() const
{
    const Tile* tile = getUnit().findTile();
    return tile != nullptr ? findShop(*tile) : nullptr;
}

Feature* Shop::findShop(const Tile& tile)
{
    for (Feature* feature : tile.getFeatures()) {
        if (!feature->getType().getItems().empty()) {
            return feature;
        }
    }
    return nullptr;
}

bool Shop::sells(const Tile& tile, const ItemType& type)
{
    for (const Feature* feature : tile.getFeatures()) {
        const std::vector<const ItemType*>& wares = feature->getType().getItems();
        if (std::find(wares.begin(), wares.end(), &type) != wares.end()) {
            return true;
        }
    }
    return false;
}

} // namespace brennix::world::action
