#include "Brennix/World/Action/Unit/Die.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::action {

Die::Die(World& world) : UnitAction(world)
{
    data->durationInSeconds = 60.0;
    data->visible = false;
}

void Die::registerWith(Actions& actions) { actions.setDie(this); }

void Die::end()
{
    Unit& unit = getUnit();
    unit.onKilled();
    unit.setOrderByActionName(brennix::action::disappear, nullptr);
}

} // namespace brennix::world::action
