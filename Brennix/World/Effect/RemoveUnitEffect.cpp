#include "Brennix/World/Effect/RemoveUnitEffect.h"

#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/Constants.h"

namespace brennix::world {

void RemoveUnitEffect::affect(Unit& unit, const ModifierParameters&) const
{
    unit.cancelAllOrders();
    unit.setOrderByActionName(brennix::action::disappear, nullptr);
    unit.setUpdated();
    Tile* tile = unit.findTile();
    if (tile != nullptr && tile->getUnit() == &unit) {
        tile->setUnit(nullptr);
    }
}

} // namespace brennix::world
