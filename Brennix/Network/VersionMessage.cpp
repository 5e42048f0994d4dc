#include "Brennix/Network/VersionMessage.h"

#include "Brennix/Network/Server.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void VersionMessage::serialize(ferun::core::Packet& packet) const { version.serialize(packet); }

void VersionMessage::deserialize(ferun::core::Packet& packet)
{
    version = ferun::core::Version();
    version.deserialize(packet);
    if (packet.isValid() && findServer() != nullptr) {
        getServer().checkVersion(getSenderConnectionID(), version);
    }
}

} // namespace brennix::network
