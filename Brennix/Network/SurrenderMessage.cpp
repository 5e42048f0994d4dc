#include "Brennix/Network/SurrenderMessage.h"

#include "Brennix/World/Player.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void SurrenderMessage::deserialize(ferun::core::Packet& packet)
{
    world::Player* player = findApplyingSender(packet);
    if (player == nullptr) {
        return;
    }
    player->surrender();
}

} // namespace brennix::network
