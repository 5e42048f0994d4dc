#include "Brennix/World/Quest/Objective/Story/KillUnitWithToken.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::quest::objective {

void KillUnitWithToken::onMessage(const UnitRemovedMessage& message)
{
    if (isAbout(message.findEntity())) {
        complete();
    }
}

} // namespace brennix::world::quest::objective
