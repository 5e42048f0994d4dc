#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <string>

namespace brennix::network {

// The host's lobby on the online services, sent to a joining player and, when the host opens
// the lobby later, to every player: each joins the same lobby, so that its friends can follow.
// An empty id names no lobby.
class EOSMatchmakingLobbyMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    // The id of the lobby the host holds now (empty when it holds none) for the recipient.
    EOSMatchmakingLobbyMessage(Server* server, std::int32_t connectionID);
    EOSMatchmakingLobbyMessage(Server* server, std::int32_t connectionID, std::string lobbyID)
        : CommunicatorMessage(server, connectionID), lobbyID(std::move(lobbyID))
    {
    }

    const std::string& getLobbyID() const { return lobbyID; }

    void serialize(ferun::core::Packet& packet) const override;
    // The id comes from another machine and is logged and searched for: one longer than
    // limits::maxLobbyIDLength or holding a control character makes the packet invalid.
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

private:
    std::string lobbyID;
};

} // namespace brennix::network
