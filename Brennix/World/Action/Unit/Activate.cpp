#include "Brennix/World/Action/Unit/Activate.h"

namespace brennix::world::action {

Activate::Activate(World& world) : UnitAction(world)
{
    data->durationInSeconds = 60.0;
    data->baseName = "Activate";
    updateTypeName();
}

} // namespace brennix::world::action
