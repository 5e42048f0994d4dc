#include "Brennix/World/Quest/Objective/Story/KeepAvatarOfSarnekAlive.h"

#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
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
