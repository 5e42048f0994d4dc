#include "Brennix/World/Quest/Objective/Story/ConvertWildlife.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Condition/SpawnLocationNearCityTileSelector.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecification.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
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
