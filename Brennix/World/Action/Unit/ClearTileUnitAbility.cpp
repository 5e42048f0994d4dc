#include "Brennix/World/Action/Unit/ClearTileUnitAbility.h"

#include "Brennix/World/Action/City/ClearTile.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::action {

void ClearTileUnitAbility::begin()
{
    if (Tile* target = getUnit().getCurrentOrder().target) {
        if (Feature* feature = ClearTile::getClearableFeature(*target, getPlayer())) {
            ClearTile::clearFeature(*feature);
        }
    }
    GenericUnitAbility::begin();
}

bool ClearTileUnitAbility::isValid(const Tile* target) const
{
    if (target == nullptr) {
        return false;
    }
    if (const Unit* unit = target->getUnit(); unit != nullptr && areEnemies(getPlayer(), unit->getPlayer())) {
        return false;
    }
    return GenericUnitAbility::isValid(target) && ClearTile::getClearableFeature(*target, getPlayer()) != nullptr;
}

} // namespace brennix::world::action
