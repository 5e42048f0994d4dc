#include "Brennix/World/Action/Unit/WarpIn.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::action {

WarpIn::WarpIn(World& world) : UnitAction(world)
{
    data->durationInSeconds = 60.0;
    data->visible = false;
    data->baseName = "WarpIn";
    updateTypeName();
}

void WarpIn::end() { getUnit().setOrderByActionName(brennix::action::idle, nullptr); }

} // namespace brennix::world::action
