#include "Brennix/World/Quest/Objective/Unit/KeepUnitAlive.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Feature.h"

namespace brennix::world::quest::objective {

void KeepUnitAlive::onMessage(const UnitKilledMessage& message)
{
    if (message.findEntity() != &getUnit()) {
        return;
    }
    getPlayer().lose();
    setUnit(nullptr);
    setUpdated();
}

} // namespace brennix::world::quest::objective
