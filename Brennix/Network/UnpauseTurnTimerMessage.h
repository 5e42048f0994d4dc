#pragma once

#include "Brennix/Network/TurnTimerSwitchMessage.h"

#include <cstdint>

namespace brennix::network {

// Restarts the turn timer; every player is told who restarted it. Empty.
// On the host it applies for the player the sending connection holds, and for nobody else.
class UnpauseTurnTimerMessage : public TurnTimerSwitchMessage {
public:
    explicit UnpauseTurnTimerMessage(std::int32_t connectionID = -1) : TurnTimerSwitchMessage(false, connectionID) {}
    UnpauseTurnTimerMessage(Server* server, std::int32_t connectionID)
        : TurnTimerSwitchMessage(false, server, connectionID)
    {
    }
    UnpauseTurnTimerMessage(Client* client, std::int32_t connectionID)
        : TurnTimerSwitchMessage(false, client, connectionID)
    {
    }
};

} // namespace brennix::network
