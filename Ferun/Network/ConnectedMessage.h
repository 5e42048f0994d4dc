#pragma once

#include "Ferun/Network/CommunicatorMessage.h"

namespace ferun::network {

// A connection of the communicator came up; senderID names it. A local event, never sent.
class ConnectedMessage : public CommunicatorMessage {
public:
    explicit ConnectedMessage(std::int32_t connectionID = -1) { senderID = connectionID; }
};

} // namespace ferun::network
