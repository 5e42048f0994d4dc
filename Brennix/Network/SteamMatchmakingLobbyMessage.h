#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>

namespace brennix::network {

// The host's lobby on the store platform, sent to a joining player and, when the host opens the
// lobby later, to every player: each joins the same lobby, so that its friends can follow. Id 0
// names no lobby.
class SteamMatchmakingLobbyMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    // The id of the lobby the host holds now (0 when it holds none) for the recipient.
    SteamMatchmakingLobbyMessage(Server* server, std::int32_t connectionID);
    SteamMatchmakingLobbyMessage(Server* server, std::int32_t connectionID, std::uint64_t lobbyID)
        : CommunicatorMessage(server, connectionID), lobbyID(lobbyID)
    {
    }

    std::uint64_t getLobbyID() const { return lobbyID; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::uint64_t lobbyID = 0;
};

} // namespace brennix::network
