#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::network {

// The sending seat flips its readiness in the lobby; the host starts the game once every human
// is ready (in a game of one machine: at once).
class ReadyMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;
};

} // namespace brennix::network
