#include "Brennix/World/Action/Unit/Regroup.h"

#include "Brennix/Constants.h"

namespace brennix::world::action {

Regroup::Regroup(World& world) : UnitAction(world)
{
    data->baseName = brennix::action::regroup;
    updateTypeName();
    data->visible = false;
    data->durationInSeconds = 60.0;
}

} // namespace brennix::world::action
