#include "Ferun/Network/Packet.h"

#include <cstring>
#include <utility>

namespace ferun::network {

Packet::Packet(std::uint16_t id, core::Packet&& body, std::int32_t receiverID, std::int32_t senderID)
    : receiverID(receiverID), senderID(senderID)
{
    std::vector<char>& bytes = getData();
    bytes = std::move(body.getData());
    char idBytes[2];
    std::memcpy(idBytes, &id, 2);
    bytes.insert(bytes.begin(), idBytes, idBytes + 2);
    skipID();
}

Packet::Packet(std::vector<char>&& bytes, std::int32_t receiverID, std::int32_t senderID)
    : receiverID(receiverID), senderID(senderID)
{
    getData() = std::move(bytes);
    if (hasID()) {
        skipID();
    }
}

std::uint16_t Packet::getID() const
{
    if (!hasID()) {
        return 0;
    }
    std::uint16_t id = 0;
    std::memcpy(&id, getData().data(), 2);
    return id;
}

void Packet::skipID()
{
    std::uint16_t id = 0;
    decode(id);
}

} // namespace ferun::network
