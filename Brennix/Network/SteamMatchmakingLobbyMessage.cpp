#include "Brennix/Network/SteamMatchmakingLobbyMessage.h"

#include "Brennix/Network/Server.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Distribution/Steam/Matchmaking.h"

namespace brennix::network {

SteamMatchmakingLobbyMessage::SteamMatchmakingLobbyMessage(Server* server, std::int32_t connectionID)
    : CommunicatorMessage(server, connectionID)
{
    if (const ferun::distribution::steam::Matchmaking* lobbies = getServer().findStoreLobbies()) {
        lobbyID = lobbies->getLobbyID();
    }
}

void SteamMatchmakingLobbyMessage::serialize(ferun::core::Packet& packet) const { packet.encode(lobbyID); }

void SteamMatchmakingLobbyMessage::deserialize(ferun::core::Packet& packet)
{
    std::uint64_t readID = 0;
    packet.decode(readID);
    if (packet.isValid()) {
        lobbyID = readID;
    }
}

} // namespace brennix::network
