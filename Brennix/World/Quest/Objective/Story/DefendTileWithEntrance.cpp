#include "Brennix/World/Quest/Objective/Story/DefendTileWithEntrance.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Feature.h"

namespace brennix::world::quest::objective {

Tile* DefendTileWithEntrance::selectTile() const
{
    return &getWorld().getTileManager().getByToken(getPlayer().getToken() + "Entrance");
}

} // namespace brennix::world::quest::objective
