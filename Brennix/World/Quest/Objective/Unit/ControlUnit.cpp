#include "Brennix/World/Quest/Objective/Unit/ControlUnit.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::quest::objective {

void ControlUnit::onMessage(const UnitPlayerUpdatedMessage& message)
{
    const Unit& unit = message.getEntity();
    if (!isAbout(&unit)) {
        return;
    }
    Player& player = getPlayer();
    if (unit.findPlayer() != &player) {
        player.lose();
        setUpdated();
    }
}

} // namespace brennix::world::quest::objective
