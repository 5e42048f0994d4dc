#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::network {

// Brings a joined peer into the lobby: the host's world in its lobby form (the world parameters,
// then the players).
class EnterGameLobbyMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    void serialize(ferun::core::Packet& packet) const override;
    // On a client: the replica takes the lobby's parameters and players.
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

};

} // namespace brennix::network
