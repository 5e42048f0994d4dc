#include "Brennix/World/Quest/Objective/Story/ActivateCanticle.h"

#include "Brennix/World/Action/City/Tactic.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"

namespace brennix::world::quest::objective {

void ActivateCanticle::onMessage(const PlayerTacticActivatedMessage& message)
{
    if (isOwn(message) && message.getTactic().isCanticle()) {
        complete();
    }
}

void ActivateCanticle::onMessage(const PlayerOrderBegunMessage& message)
{
    const Player* player = message.findEntity();
    if (player == nullptr || player != &getPlayer()) {
        return;
    }
    // An order without an action is nobody's litany.
    const action::Action* action = player->getCurrentOrder().findAction();
    if (action != nullptr && action->getData().getName() == "Torvaskelandrites/LitanyOfTheFulminar") {
        complete();
    }
}

} // namespace brennix::world::quest::objective
