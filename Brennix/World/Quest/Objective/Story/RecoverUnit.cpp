#include "Brennix/World/Quest/Objective/Story/RecoverUnit.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecification.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::quest::objective {

void RecoverUnit::start()
{
    FERUN_ASSERT(getKindData().unitType);
    UnitSpecifications specifications(getWorld());
    UnitSpecification specification(*getKindData().unitType);
    specification.setCapturable(true);
    // Only the player may take them.
    specification.setCapturableBy({&getPlayer()});
    specifications.add(specification);
    UnitSpawner spawner(getWorld().getPlayerManager().getNeutral(), specifications);
    spawner.excludedFeatureCategories.push_back(FeatureCategory::WireWeed);
    spawnUnits(spawner);
    Objective::start();
}

void RecoverUnit::onMessage(const UnitPlayerUpdatedMessage& message)
{
    const Unit& unit = message.getEntity();
    if (unit.findPlayer() == &getPlayer()) {
        markDone(unit);
    }
}

} // namespace brennix::world::quest::objective
