#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

#include <cstdint>

namespace brennix::network {

// Stops or restarts the turn timer, as the derived class fixes; every player is told who did it.
// Empty. On the host it applies for the player the sending connection holds, and for nobody else.
class TurnTimerSwitchMessage : public CommunicatorMessage {
public:
    // Whether the message stops the timer.
    bool isPausing() const { return pausing; }

    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

protected:
    TurnTimerSwitchMessage(bool pausing, std::int32_t connectionID)
        : CommunicatorMessage(connectionID), pausing(pausing)
    {
    }
    TurnTimerSwitchMessage(bool pausing, Server* server, std::int32_t connectionID)
        : CommunicatorMessage(server, connectionID), pausing(pausing)
    {
    }
    TurnTimerSwitchMessage(bool pausing, Client* client, std::int32_t connectionID)
        : CommunicatorMessage(client, connectionID), pausing(pausing)
    {
    }

private:
    bool pausing;
};

} // namespace brennix::network
