#include "Brennix/World/Quest/Objective/ActivatePraxival.h"

#include "Brennix/World/Action/Tactic.h"
#include "Brennix/World/Player.h"

namespace brennix::world::quest::objective {

void ActivatePraxival::onMessage(const PlayerTacticActivatedMessage& message)
{
    if (isOwn(message) && message.getTactic().isPraxival()) {
        complete();
    }
}

} // namespace brennix::world::quest::objective
