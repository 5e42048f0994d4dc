#pragma once

#include "Brennix/Network/TurnTimerSwitchMessage.h"

#include <cstdint>

namespace brennix::network {

// Stops the turn timer; every player is told who stopped it. Empty.
// On the host it applies for the player the sending connection holds, and for nobody else.
class PauseTurnTimerMessage : public TurnTimerSwitchMessage {
public:
    explicit PauseTurnTimerMessage(std::int32_t connectionID = -1) : TurnTimerSwitchMessage(true, connectionID) {}
    PauseTurnTimerMessage(Server* server, std::int32_t connectionID)
        : TurnTimerSwitchMessage(true, server, connectionID)
    {
    }
    PauseTurnTimerMessage(Client* client, std::int32_t connectionID)
        : TurnTimerSwitchMessage(true, client, connectionID)
    {
    }
};

} // namespace brennix::network
