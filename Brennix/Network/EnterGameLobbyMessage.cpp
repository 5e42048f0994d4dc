#include "Brennix/Network/EnterGameLobbyMessage.h"

#include "Brennix/World/World.h"

namespace brennix::network {

void EnterGameLobbyMessage::serialize(ferun::core::Packet& packet) const { getWorld().serializeLobby(packet); }

void EnterGameLobbyMessage::deserialize(ferun::core::Packet& packet)
{
    if (findClient() != nullptr) {
        getWorld().deserializeLobby(packet);
    }
}

} // namespace brennix::network
