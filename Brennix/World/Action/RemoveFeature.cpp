#include "Brennix/World/Action/RemoveFeature.h"

#include "Brennix/Constants.h"

namespace brennix::world::action {

RemoveFeature::RemoveFeature(World& world) : Action(world)
{
    data->executeImmediately = true;
    data->selectableTarget = true;
    data->baseName = brennix::action::removeFeature;
    updateTypeName();
    data->visible = false;
}

} // namespace brennix::world::action
