#include "Brennix/World/Action/Unit/WarpOut.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::action {

WarpOut::WarpOut(World& world) : UnitAction(world)
{
    data->durationInSeconds = 60.0;
    data->visible = false;
    data->baseName = "WarpOut";
    updateTypeName();
    data->selectableActor = false;
}

void WarpOut::end() { getUnit().setOrderByActionName(brennix::action::remove, nullptr); }

} // namespace brennix::world::action
