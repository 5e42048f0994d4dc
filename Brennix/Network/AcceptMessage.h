#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::network {

// The host took the joining peer into a player slot. Empty; a client clears its replica on it.
class AcceptMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

};

} // namespace brennix::network
