#pragma once

#include "Brennix/Network/CommunicatorMessage.h"

namespace brennix::network {

// Tells a peer which player it controls. The id travels in one byte: ids from 256 on arrive
// reduced to their low byte.
class SetControllerIDMessage : public CommunicatorMessage {
public:
    using CommunicatorMessage::CommunicatorMessage;

    SetControllerIDMessage(Server* server, std::int32_t connectionID, std::uint32_t controllerID)
        : CommunicatorMessage(server, connectionID), controllerID(controllerID)
    {
    }

    std::uint32_t getControllerID() const { return controllerID; }

    void serialize(ferun::core::Packet& packet) const override;
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;


private:
    std::uint32_t controllerID = 0;
};

} // namespace brennix::network
