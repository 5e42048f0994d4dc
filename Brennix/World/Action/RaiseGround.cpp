#include "Brennix/World/Action/RaiseGround.h"

#include "Brennix/Constants.h"

namespace brennix::world::action {

RaiseGround::RaiseGround(World& world) : Action(world)
{
    data->executeImmediately = true;
    data->selectableTarget = true;
    data->baseName = brennix::action::raiseGround;
    updateTypeName();
    data->visible = false;
}

} // namespace brennix::world::action
