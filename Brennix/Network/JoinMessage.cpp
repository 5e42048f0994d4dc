#include "Brennix/Network/JoinMessage.h"

#include "Brennix/Network/Server.h"
#include "Ferun/Core/Packet.h"

#include <string>

namespace brennix::network {

void JoinMessage::serialize(ferun::core::Packet& packet) const { packet.encode(userName); }

void JoinMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decode(userName);
    checkName(packet, userName, "user");
    if (packet.isValid() && findServer() != nullptr) {
        getServer().join(getSenderConnectionID(), userName);
    }
}

} // namespace brennix::network
