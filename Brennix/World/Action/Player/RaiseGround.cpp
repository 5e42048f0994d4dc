#include "Brennix/World/Action/Player/RaiseGround.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

RaiseGround::RaiseGround(World& world) : Action(world)
{
    data->executeImmediately = true;
    data->selectableTarget = true;
    data->baseName = brennix::action::raiseGround;
    updateTypeName();
    data->visible = false;
}

void RaiseGround::execute(Tile* targetTile)
{
    FERUN_ASSERT(targetTile);
    Tile& target = *targetTile;
    target.setLevel(target.getLevel() + 1);
    target.setUpdated();
}

bool RaiseGround::isValid(const Tile* target) const { return target->getLevel() < 4; }

} // namespace brennix::world::action
