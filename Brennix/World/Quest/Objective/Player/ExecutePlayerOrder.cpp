#include "Brennix/World/Quest/Objective/Player/ExecutePlayerOrder.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"

namespace brennix::world::quest::objective {

void ExecutePlayerOrder::addToListeners() { getWorld().getPlayerManager().getListeners().add(*this); }

void ExecutePlayerOrder::removeFromListeners() { getWorld().getPlayerManager().getListeners().remove(*this); }

void ExecutePlayerOrder::onMessage(const PlayerOrderBegunMessage& message)
{
    if (const Player* player = message.findEntity()) {
        count(player, player->getCurrentOrder());
    }
}

void ExecutePlayerOrder::onMessage(const PlayerExecuteOrderMessage& message)
{
    if (const Player* player = message.findEntity()) {
        count(player, message.getOrder());
    }
}

} // namespace brennix::world::quest::objective
