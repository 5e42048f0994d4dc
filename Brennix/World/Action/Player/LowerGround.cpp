#include "Brennix/World/Action/Player/LowerGround.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

LowerGround::LowerGround(World& world) : Action(world)
{
    data->executeImmediately = true;
    data->selectableTarget = true;
    data->baseName = brennix::action::lowerGround;
    updateTypeName();
    data->visible = false;
}

void LowerGround::execute(Tile* targetTile)
{
    FERUN_ASSERT(targetTile);
    Tile& target = *targetTile;
    target.setLevel(target.getLevel() - 1);
    target.setUpdated();
}

bool LowerGround::isValid(const Tile* target) const { return target->getLevel() > 0; }

} // namespace brennix::world::action
