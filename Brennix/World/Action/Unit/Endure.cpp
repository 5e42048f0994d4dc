#include "Brennix/World/Action/Unit/Endure.h"

#include "Brennix/Constants.h"

namespace brennix::world::action {

Endure::Endure(World& world) : UnitAction(world)
{
    data->durationInSeconds = 60.0;
    data->visible = false;
    data->baseName = brennix::action::endure;
    updateTypeName();
}

} // namespace brennix::world::action
