#include "Brennix/World/Quest/Objective/KeepUnitAlive.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/City.h"
#include "Brennix/World/Feature.h"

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
