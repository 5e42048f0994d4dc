#include "Brennix/World/Action/LowerGround.h"

#include "Brennix/Constants.h"

namespace brennix::world::action {

LowerGround::LowerGround(World& world) : Action(world)
{
    data->executeImmediately = true;
    data->selectableTarget = true;
    data->baseName = brennix::action::lowerGround;
    updateTypeName();
    data->visible = false;
}

} // namespace brennix::world::action
