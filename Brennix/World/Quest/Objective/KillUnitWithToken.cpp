#include "Brennix/World/Quest/Objective/KillUnitWithToken.h"

#include "Brennix/World/Action/Action.h"
#include "Brennix/World/City.h"
#include "Brennix/World/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit.h"

namespace brennix::world::quest::objective {

void KillUnitWithToken::onMessage(const UnitRemovedMessage& message)
{
    if (isAbout(message.findEntity())) {
        complete();
    }
}

} // namespace brennix::world::quest::objective
