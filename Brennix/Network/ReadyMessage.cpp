#include "Brennix/Network/ReadyMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"

namespace brennix::network {

void ReadyMessage::deserialize(ferun::core::Packet&)
{
    if (findServer() == nullptr) {
        return;
    }
    if (world::Player* player = getSenderPlayer()) {
        player->setTurnEnded(!player->isTurnEnded());
        getWorld().getPlayerManager().getListeners().send(world::PlayerUpdatedMessage(*player, getWorld()));
    }
}

} // namespace brennix::network
