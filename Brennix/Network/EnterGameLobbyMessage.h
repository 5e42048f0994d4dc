#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::network {

// Brings a joined peer into the lobby: the host's world in its lobby form (the world parameters,
// then the players).
class EnterGameLobbyMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    void serialize(ferun::core::Packet& packet) const override;

};

} // namespace brennix::network
