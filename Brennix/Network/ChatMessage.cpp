#include "Brennix/Network/ChatMessage.h"

#include "Ferun/Core/Packet.h"

namespace brennix::network {

void ChatMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(sender);
    packet.encode(destination);
    packet.encode(text);
}

void ChatMessage::deserialize(ferun::core::Packet& packet) { read(packet); }

bool ChatMessage::read(ferun::core::Packet& packet)
{
    std::uint32_t readSender = 0;
    std::int32_t readDestination = 0;
    std::string readText;
    packet.decode(readSender);
    packet.decode(readDestination);
    packet.decode(readText);
    if (!packet.isValid()) {
        return false;
    }
    sender = readSender;
    destination = readDestination;
    text = std::move(readText);
    return true;
}

} // namespace brennix::network
