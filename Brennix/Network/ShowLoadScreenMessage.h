#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::network {

// The game starts: every lobby gives way to the load screen, and the authoritative machine's
// load screen makes the world. Empty.
class ShowLoadScreenMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

};

} // namespace brennix::network
