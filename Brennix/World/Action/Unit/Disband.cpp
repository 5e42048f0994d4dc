#include "Brennix/World/Action/Unit/Disband.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"

namespace brennix::world::action {

Disband::Disband(World& world) : UnitAction(world)
{
    data->durationInSeconds = instantOrderSeconds;
    data->baseName = brennix::action::disband;
    updateTypeName();
}

void Disband::end()
{
    Unit& unit = getUnit();
    unit.grantDeathExperience(nullptr);
    unit.setOrderByActionName(brennix::action::disappear, nullptr);
    unit.setUpdated();
}

bool Disband::isUsable() const
{
    const UnitType* type = getUnit().findType();
    return (type == nullptr || !type->isArtefact()) && UnitAction::isUsable();
}

} // namespace brennix::world::action
