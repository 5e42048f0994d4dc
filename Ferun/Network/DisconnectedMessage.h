#pragma once

#include "Ferun/Network/CommunicatorMessage.h"

namespace ferun::network {

// A connection of the communicator went down (or never came up); senderID names it. A local
// event, never sent.
class DisconnectedMessage : public CommunicatorMessage {
public:
    explicit DisconnectedMessage(std::int32_t connectionID = -1) { senderID = connectionID; }
};

} // namespace ferun::network
