#include "Brennix/Network/EnterGameLobbyMessage.h"

#include "Brennix/World/World.h"

namespace brennix::network {

void EnterGameLobbyMessage::serialize(ferun::core::Packet& packet) const { getWorld().serializeLobby(packet); }

} // namespace brennix::network
