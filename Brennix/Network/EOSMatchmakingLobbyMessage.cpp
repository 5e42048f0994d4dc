#include "Brennix/Network/EOSMatchmakingLobbyMessage.h"

#include "Brennix/Network/Server.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Distribution/EOS/Matchmaking.h"

namespace brennix::network {

EOSMatchmakingLobbyMessage::EOSMatchmakingLobbyMessage(Server* server, std::int32_t connectionID)
    : CommunicatorMessage(server, connectionID)
{
    if (const ferun::distribution::eos::Matchmaking* lobbies = getServer().findOnlineServicesLobbies()) {
        lobbyID = lobbies->getLobbyID();
    }
}

void EOSMatchmakingLobbyMessage::serialize(ferun::core::Packet& packet) const { packet.encode(lobbyID); }

void EOSMatchmakingLobbyMessage::deserialize(ferun::core::Packet& packet)
{
    std::string readID;
    packet.decode(readID);
    if (!packet.isValid()) {
        return;
    }
    if (readID.size() > ferun::core::limits::maxLobbyIDLength) {
        packet.invalidate("A lobby id of " + std::to_string(readID.size()) + " bytes is longer than the " +
                          std::to_string(ferun::core::limits::maxLobbyIDLength) + " allowed.");
        return;
    }
    if (holdsControlCharacter(readID)) {
        packet.invalidate("A lobby id holds a control character.");
        return;
    }
    lobbyID = std::move(readID);
}

} // namespace brennix::network
