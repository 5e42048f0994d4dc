#include "Ferun/Network/ServersMessage.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

#include <cstdint>

namespace ferun::network {

void ServersMessage::serialize(core::Packet& packet) const
{
    FERUN_ASSERT(servers.size() <= 0xFFFFFFFFu);
    packet.encode(static_cast<std::uint32_t>(servers.size()));
    for (const ServerInfoMessage& server : servers) {
        server.serialize(packet);
    }
}

void ServersMessage::deserialize(core::Packet& packet)
{
    servers.clear();
    std::uint32_t count = 0;
    packet.decode(count);
    // Nothing is sized from the count: each record is read from the bytes that are there.
    for (std::uint32_t index = 0; index < count && packet.isValid() && packet.getRemainingSize() > 0; ++index) {
        ServerInfoMessage server;
        if (!server.decode(packet)) {
            break;
        }
        servers.push_back(std::move(server));
    }
}

} // namespace ferun::network
