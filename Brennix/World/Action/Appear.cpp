#include "Brennix/World/Action/Appear.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Action/Actions.h"

namespace brennix::world::action {

Appear::Appear(World& world) : UnitAction(world)
{
    data->durationInSeconds = 60.0;
    data->visible = false;
    data->baseName = brennix::action::appear;
    updateTypeName();
}

void Appear::registerWith(Actions& actions) { actions.setAppear(this); }

} // namespace brennix::world::action
