#include "Brennix/World/Action/Player/MarkTile.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/Exception.h"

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

void MarkTile::execute(Tile* targetTile)
{
    FERUN_ASSERT(targetTile);
    Tile& target = *targetTile;
    // The tool belongs to the player itself.
    Player* player = asPlayer(getActor());
    toggleMarkedTileOf((player != nullptr ? *player : getPlayer()), target);
}

bool MarkTile::isValid(const Tile* target) const { return target == nullptr || !target->isOnMapEdge(); }

} // namespace brennix::world::action
