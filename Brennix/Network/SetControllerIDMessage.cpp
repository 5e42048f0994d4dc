#include "Brennix/Network/SetControllerIDMessage.h"

#include "Ferun/Core/Packet.h"

namespace brennix::network {

void SetControllerIDMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(static_cast<std::uint8_t>(controllerID & 0xFF));
}

void SetControllerIDMessage::deserialize(ferun::core::Packet& packet)
{
    std::uint8_t id = 0;
    packet.decode(id);
    if (packet.isValid()) {
        controllerID = id;
    }
}

} // namespace brennix::network
