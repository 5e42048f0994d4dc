#include "Brennix/World/Action/Unit/Heal.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <cmath>

namespace brennix::world::action {

Heal::Heal(World& world) : UnitAction(world)
{
    data->baseName = brennix::action::heal;
    updateTypeName();
    getUnitData().consumedActionPoints = 0.0;
    getUnitData().requiredActionPoints = 0.0;
    getUnitData().consumedMovement = 0.0;
}

void Heal::registerWith(Actions& actions) { actions.setHeal(this); }

bool Heal::isUsable() const { return getUnit().isDamaged(); }

bool Heal::isValid(const Tile* target) const
{
    const Unit& unit = getUnit();
    if (!unit.isDamaged()) {
        return false;
    }
    if (target != nullptr && target != unit.findTile()) {
        return !unit.isImmobile();
    }
    return true;
}

} // namespace brennix::world::action
