#include "Brennix/Network/SurrenderMessage.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void SurrenderMessage::deserialize(ferun::core::Packet& packet)
{
    if (findServer() == nullptr || !isWhole(packet)) {
        return;
    }
    world::Player* player = getSenderPlayer();
    if (player == nullptr) {
        return;
    }
    player->surrender();
}

} // namespace brennix::network
