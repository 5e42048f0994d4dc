#include "Brennix/World/Action/Unit/Shop.h"

#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/FeatureType.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"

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
    if (tile == nullptr) {
        return nullptr;
    }
    for (Feature* feature : tile->getFeatures()) {
        if (!feature->getType().getItems().empty()) {
            return feature;
        }
    }
    return nullptr;
}

} // namespace brennix::world::action
