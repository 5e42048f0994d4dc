#include "Ferun/Network/Packet.h"

#include <cstring>
#include <utility>

namespace ferun::network {

Packet::Packet(std::uint16_t id, std::int32_t receiverID, std::int32_t senderID)
    : receiverID(receiverID), senderID(senderID)
{
    getData().resize(2);
    std::memcpy(getData().data(), &id, 2);
    skipID();
}

Packet::Packet(std::uint16_t id, core::Packet&& body, std::int32_t receiverID, std::int32_t senderID)
    : receiverID(receiverID), senderID(senderID)
{
    core::PacketBuffer& bytes = getData();
    core::PacketBuffer& source = body.getData();
    if (source.capacity() > source.size() + 1) {
        // Room to spare: the body moves up by two bytes in its own memory.
        bytes = std::move(source);
        bytes.insert(bytes.begin(), 2, '\0');
    } else {
        // Inserting in front would take a buffer of twice the size; one of the exact size does.
        const std::size_t size = source.size();
        bytes.reserve(size + 2);
        bytes.resize(size + 2);
        if (size > 0) {
            std::memcpy(bytes.data() + 2, source.data(), size);
        }
        source = core::PacketBuffer();
    }
    std::memcpy(bytes.data(), &id, 2);
    skipID();
}

Packet::Packet(core::PacketBuffer&& bytes, std::int32_t receiverID, std::int32_t senderID)
    : receiverID(receiverID), senderID(senderID)
{
    getData() = std::move(bytes);
    if (hasID()) {
        skipID();
    }
}

void Packet::skipID()
{
    std::uint16_t id = 0;
    decode(id);
}

} // namespace ferun::network
