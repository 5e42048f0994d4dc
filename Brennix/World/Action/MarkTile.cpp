#include "Brennix/World/Action/MarkTile.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Action/Actions.h"

namespace brennix::world::action {

MarkTile::MarkTile(World& world) : Action(world)
{
    data->executeImmediately = true;
    data->selectableTarget = true;
    data->visible = false;
    data->baseName = brennix::action::markTile;
    updateTypeName();
}

void MarkTile::registerWith(Actions& actions) { actions.setMarkTile(this); }

} // namespace brennix::world::action
