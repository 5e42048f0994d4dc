#include "Brennix/World/Quest/Objective/Story/ActivatePraxival.h"

#include "Brennix/World/Action/City/Tactic.h"
#include "Brennix/World/Player.h"

namespace brennix::world::quest::objective {

void ActivatePraxival::onMessage(const PlayerTacticActivatedMessage& message)
{
    if (isOwn(message) && message.getTactic().isPraxival()) {
        complete();
    }
}

} // namespace brennix::world::quest::objective
