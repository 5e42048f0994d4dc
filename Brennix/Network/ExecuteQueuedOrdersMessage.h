#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::network {

// The sending player's units carry out their queued orders (the end-turn button). Empty.
// On the host it applies for the player the sending connection holds, and for nobody else.
class ExecuteQueuedOrdersMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;
};

} // namespace brennix::network
