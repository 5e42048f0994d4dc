#include "Brennix/World/Quest/Objective/DefendTileWithEntrance.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/TileManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/City.h"
#include "Brennix/World/Feature.h"

namespace brennix::world::quest::objective {

Tile* DefendTileWithEntrance::selectTile() const
{
    return &getWorld().getTileManager().getByToken(getPlayer().getToken() + "Entrance");
}

} // namespace brennix::world::quest::objective
