#include "Brennix/World/Action/Capture.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Action/Actions.h"

namespace brennix::world::action {

Capture::Capture(World& world) : UnitAction(world)
{
    data->selectableTarget = true;
    data->durationInSeconds = 60.0;
    data->visible = false;
    data->baseName = brennix::action::capture;
    updateTypeName();
}

void Capture::registerWith(Actions& actions) { actions.setCapture(this); }

} // namespace brennix::world::action
