#include "Brennix/World/Quest/Objective/Unit/CaptureUnit.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::quest::objective {

void CaptureUnit::onMessage(const UnitPlayerUpdatedMessage& message)
{
    const Unit& unit = message.getEntity();
    if (!isAbout(&unit)) {
        return;
    }
    const Player& player = getPlayer();
    if (unit.findPlayer() == &player && message.getPreviousPlayer() != &player) {
        complete();
    }
}

} // namespace brennix::world::quest::objective
