#include "Ferun/Network/GetServersMessage.h"

#include "Ferun/Core/Packet.h"

#include <cstdint>
#include <utility>

namespace ferun::network {

void GetServersMessage::serialize(core::Packet& packet) const
{
    packet.encode(projectName);
    packet.encode(std::uint32_t(0));
    version.serialize(packet);
}

void GetServersMessage::deserialize(core::Packet& packet)
{
    std::string newProjectName = projectName;
    core::Version newVersion = version;
    if (packet.getRemainingSize() > 0) {
        packet.decode(newProjectName);
    }
    if (packet.isValid() && packet.getRemainingSize() > 0) {
        const std::uint32_t count = packet.readCount(sizeof(std::uint64_t));
        for (std::uint32_t index = 0; index < count; ++index) {
            std::uint64_t ignored = 0;
            packet.decode(ignored);
        }
    }
    if (packet.isValid() && packet.getRemainingSize() > 0) {
        newVersion.deserialize(packet);
    }
    // A malformed part (a text without its end, a count beyond the body) has been logged by the
    // packet; nothing of the message is taken then.
    if (!packet.isValid()) {
        return;
    }
    projectName = std::move(newProjectName);
    version = std::move(newVersion);
}

} // namespace ferun::network
