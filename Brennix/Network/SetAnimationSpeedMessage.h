#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::network {

// The host's animation speed (its slider value), sent to a joining player, whose replica takes it
// on reading.
class SetAnimationSpeedMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    SetAnimationSpeedMessage(Server* server, std::int32_t connectionID, float speed)
        : CommunicatorMessage(server, connectionID), speed(speed)
    {
    }

    float getSpeed() const { return speed; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;


private:
    float speed = 0.5f;
};

} // namespace brennix::network
