#include "Brennix/Network/VersionMessage.h"

#include "Brennix/Network/LeaveMessage.h"
#include "Brennix/Network/Server.h"
#include "Ferun/Core/Packet.h"

namespace brennix::network {

void VersionMessage::serialize(ferun::core::Packet& packet) const { version.serialize(packet); }

void VersionMessage::deserialize(ferun::core::Packet& packet)
{
    version = ferun::core::Version();
    version.deserialize(packet);
    if (findServer() == nullptr) {
        return;
    }
    // A version that does not read is no version of this program: a peer that is joining learns
    // that, as for another version.
    if (!packet.isValid()) {
        getServer().refuseJoin(getSenderConnectionID(), LeaveMessage::incompatibleVersion);
        return;
    }
    getServer().checkVersion(getSenderConnectionID(), version);
}

} // namespace brennix::network
