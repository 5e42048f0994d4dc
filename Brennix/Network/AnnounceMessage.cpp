#include "Brennix/Network/AnnounceMessage.h"

#include "Ferun/Core/Packet.h"

namespace brennix::network {

void AnnounceMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(arguments);
    packet.encode(key);
}

void AnnounceMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decode(arguments);
    packet.decode(key);
}

} // namespace brennix::network
