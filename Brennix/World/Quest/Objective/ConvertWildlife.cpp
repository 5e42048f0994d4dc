#include "Brennix/World/Quest/Objective/ConvertWildlife.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/SpawnLocationNearCityTileSelector.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitSpawner.h"
#include "Brennix/World/UnitSpecification.h"
#include "Brennix/World/UnitSpecifications.h"
#include "Brennix/World/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::quest::objective {

void ConvertWildlife::start()
{
    Objective::start();
    World& world = getWorld();
    UnitSpecifications specifications(world);
    specifications.add(UnitSpecification(world.getUnitTypeManager().get("Neutral/HylathTarrowbin", true)));
    UnitSpawner spawner(world.getPlayerManager().getNeutral(), specifications);
    SpawnLocationNearCityTileSelector selector(getPlayer(), spawner);
    selector.preferredDistance = 6.0;
    selector.initialize();
    Tile* tile = selector.select();
    FERUN_ASSERT(tile);
    spawner.spawnRandomlyOnTile(*tile);
}

} // namespace brennix::world::quest::objective
