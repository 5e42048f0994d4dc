#include "Brennix/World/Quest/Objective/Story/KillSpawnedUnits.h"

#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecification.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Feature.h"

namespace brennix::world::quest::objective {

void KillSpawnedUnits::start()
{
    FERUN_ASSERT(getKindData().unitType);
    UnitSpecifications specifications(getWorld());
    specifications.add(UnitSpecification(*getKindData().unitType));
    UnitSpawner spawner(getWorld().getPlayerManager().getNeutral(), specifications);
    spawner.questPlayer = &getPlayer();
    spawnUnits(spawner);
    Objective::start();
}

void KillSpawnedUnits::onMessage(const UnitKilledMessage& message)
{
    if (const Unit* unit = message.findEntity()) {
        markDone(*unit);
    }
}

} // namespace brennix::world::quest::objective
