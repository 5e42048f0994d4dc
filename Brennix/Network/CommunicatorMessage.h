#pragma once

#include "Ferun/Core/Message.h"

#include <cstdint>

namespace brennix::network {

class CommunicatorListener;

// A game message between this machine's session and a peer: the connection it came on or goes
// to, -1 for every connection of the server.
class CommunicatorMessage : public ferun::core::Message<CommunicatorListener> {
public:
    explicit CommunicatorMessage(std::int32_t connectionID) : connectionID(connectionID) {}

    std::int32_t getConnectionID() const { return connectionID; }

private:
    std::int32_t connectionID;
};

} // namespace brennix::network
