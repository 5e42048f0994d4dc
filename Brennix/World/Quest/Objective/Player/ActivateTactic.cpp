#include "Brennix/World/Quest/Objective/Player/ActivateTactic.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

ActivateTactic::ActivateTactic(Stage& stage) : Objective(stage) {}

void ActivateTactic::addToListeners() { getWorld().getPlayerManager().getListeners().add(*this); }

void ActivateTactic::removeFromListeners() { getWorld().getPlayerManager().getListeners().remove(*this); }

void ActivateTactic::onMessage(const PlayerTacticActivatedMessage& message)
{
    if (isOwn(message)) {
        complete();
    }
}

bool ActivateTactic::isOwn(const PlayerTacticActivatedMessage& message) const
{
    return message.findEntity() == &getPlayer();
}

} // namespace brennix::world::quest::objective
