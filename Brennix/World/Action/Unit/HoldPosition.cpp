#include "Brennix/World/Action/Unit/HoldPosition.h"

#include "Brennix/Constants.h"

namespace brennix::world::action {

HoldPosition::HoldPosition(World& world) : UnitAction(world)
{
    data->baseName = brennix::action::holdPosition;
    updateTypeName();
}

} // namespace brennix::world::action
