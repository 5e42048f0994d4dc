#include "Brennix/World/Action/Disband.h"

#include "Brennix/Constants.h"

namespace brennix::world::action {

Disband::Disband(World& world) : UnitAction(world)
{
    data->durationInSeconds = 0.001;
    data->baseName = brennix::action::disband;
    updateTypeName();
}

} // namespace brennix::world::action
