#include "Brennix/World/Action/Unit/Overwatch.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Actions.h"

namespace brennix::world::action {

Overwatch::Overwatch(World& world) : UnitAction(world)
{
    data->baseName = brennix::action::overwatch;
    updateTypeName();
}

void Overwatch::registerWith(Actions& actions) { actions.setOverwatch(this); }

} // namespace brennix::world::action
