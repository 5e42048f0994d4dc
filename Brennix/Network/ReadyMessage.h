#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::network {

// The sending seat flips its readiness in the lobby; the host starts the game once every human
// is ready (in a game of one machine: at once). Empty.
class ReadyMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    // On the host: the sending player's ready flag flips and the player is published.
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;

};

} // namespace brennix::network
