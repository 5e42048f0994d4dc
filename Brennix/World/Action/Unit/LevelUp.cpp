#include "Brennix/World/Action/Unit/LevelUp.h"

#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::action {

LevelUp::LevelUp(World& world) : UnitAction(world)
{
    UnitAction::Data& unit = getUnitData();
    unit.consumedActionPoints = 0.0;
    unit.requiredActionPoints = 0.0;
    unit.consumedMovement = 0.0;
}

bool LevelUp::isUsable() const { return getUnit().getAvailableLevelUps() != 0; }

} // namespace brennix::world::action
