#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::network {

// The host took the joining peer into a player slot. Empty; a client empties its replica on it
// (players and quests too), before any of its listeners hears of it.
class AcceptMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;
};

} // namespace brennix::network
