#include "Brennix/World/Action/Idle.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Actions.h"

namespace brennix::world::action {

Idle::Idle(World& world) : Action(world)
{
    data->baseName = brennix::action::idle;
    updateTypeName();
    data->visible = false;
}

void Idle::registerWith(Actions& actions) { actions.setIdle(this); }

} // namespace brennix::world::action
