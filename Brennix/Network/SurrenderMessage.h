#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::network {

// The sending player gives up. Empty.
// On the host it applies for the player the sending connection holds, and for nobody else.
class SurrenderMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;
};

} // namespace brennix::network
