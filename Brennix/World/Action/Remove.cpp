#include "Brennix/World/Action/Remove.h"

#include "Brennix/Constants.h"

namespace brennix::world::action {

Remove::Remove(World& world) : UnitAction(world)
{
    data->durationInSeconds = 60.0;
    data->visible = false;
    data->baseName = brennix::action::remove;
    updateTypeName();
    data->selectableActor = false;
}

} // namespace brennix::world::action
