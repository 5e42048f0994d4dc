#include "Brennix/World/Quest/Objective/KeepAvatarOfSarnekAlive.h"

#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitManager.h"
#include "Brennix/World/UnitTypeManager.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

void KeepAvatarOfSarnekAlive::start()
{
    const UnitType& avatar = getWorld().getUnitTypeManager().get("Oravi/AvatarOfSarnek", true);
    const Player& player = getPlayer();
    for (const Unit* unit : getWorld().getUnitManager().getEntities()) {
        if (unit != nullptr && &unit->getPlayer() == &player && unit->findType() == &avatar) {
            setUnit(unit);
            break;
        }
    }
    static_cast<void>(getUnit());
    Objective::start();
}

} // namespace brennix::world::quest::objective
