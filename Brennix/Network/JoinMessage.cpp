#include "Brennix/Network/JoinMessage.h"

#include "Brennix/Network/Server.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"

#include <string>

namespace brennix::network {

void JoinMessage::serialize(ferun::core::Packet& packet) const { packet.encode(userName); }

void JoinMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decode(userName);
    if (packet.isValid() && userName.size() > ferun::core::limits::maxUserNameLength) {
        packet.invalidate("A user name of " + std::to_string(userName.size()) + " bytes is longer than the " +
                          std::to_string(ferun::core::limits::maxUserNameLength) + " allowed.");
    }
    if (packet.isValid() && findServer() != nullptr) {
        getServer().join(getSenderConnectionID(), userName);
    }
}

} // namespace brennix::network
