#include "Brennix/World/Action/Disappear.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Action/Actions.h"

namespace brennix::world::action {

Disappear::Disappear(World& world) : UnitAction(world)
{
    data->durationInSeconds = 60.0;
    data->visible = false;
    data->baseName = brennix::action::disappear;
    updateTypeName();
    data->selectableActor = false;
}

void Disappear::registerWith(Actions& actions) { actions.setDisappear(this); }

} // namespace brennix::world::action
