#include "Brennix/World/Action/Unit/HoldFire.h"

#include "Brennix/Constants.h"

namespace brennix::world::action {

HoldFire::HoldFire(World& world) : UnitAction(world)
{
    data->baseName = brennix::action::holdFire;
    updateTypeName();
}

} // namespace brennix::world::action
