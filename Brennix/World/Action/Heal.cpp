#include "Brennix/World/Action/Heal.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Action/Actions.h"

namespace brennix::world::action {

Heal::Heal(World& world) : UnitAction(world)
{
    data->baseName = brennix::action::heal;
    updateTypeName();
}

void Heal::registerWith(Actions& actions) { actions.setHeal(this); }

} // namespace brennix::world::action
