#include "Brennix/Network/JoinMessage.h"

#include "Brennix/Network/Server.h"
#include "Ferun/Core/Packet.h"

#include <string>

namespace brennix::network {

void JoinMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(userName);
    if (!seatKey.empty()) {
        packet.encode(seatKey);
    }
}

void JoinMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decode(userName);
    checkName(packet, userName, "user");
    seatKey.clear();
    if (packet.isValid() && packet.getRemainingSize() > 0) {
        packet.decode(seatKey);
        if (packet.isValid() && !isSeatKey(seatKey)) {
            packet.invalidate("A seat's key of " + std::to_string(seatKey.size()) + " bytes is not one the host gives.");
        }
    }
    if (isWhole(packet) && findServer() != nullptr) {
        getServer().join(getSenderConnectionID(), userName, seatKey);
    }
}

} // namespace brennix::network
