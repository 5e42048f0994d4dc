#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::network {

// Restarts the turn timer; every player is told who restarted it. Empty.
// On the host it applies for the player the sending connection holds, and for nobody else.
class UnpauseTurnTimerMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;
};

} // namespace brennix::network
