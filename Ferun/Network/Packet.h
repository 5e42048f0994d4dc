#pragma once

#include "Ferun/Core/Packet.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace ferun::network {

// One message on its way between the game and a socket: a core packet whose first two bytes
// are the message id (little-endian), followed by the body. Reading starts at the body.
//
// receiverID names the connection an outgoing packet goes to (-1 for every connection);
// senderID the connection a received packet came from. The other one is -1.
class Packet : public core::Packet {
public:
    // An empty packet: the "nothing received" answer of the receive step.
    Packet() = default;
    // A packet of the id alone: the body is then encoded into it, with no copy to make later.
    Packet(std::uint16_t id, std::int32_t receiverID, std::int32_t senderID);
    // The id, then the body's bytes. A body that already has room in front is not copied.
    Packet(std::uint16_t id, core::Packet&& body, std::int32_t receiverID, std::int32_t senderID);
    // Takes over the bytes of a whole packet as they came off the wire (id first). A packet of
    // fewer than two bytes has no id.
    Packet(core::PacketBuffer&& bytes, std::int32_t receiverID, std::int32_t senderID);

    bool hasID() const { return getSize() >= 2; }
    // The id; 0 for a packet without one.
    std::uint16_t getID() const
    {
        if (!hasID()) {
            return 0;
        }
        std::uint16_t id = 0;
        std::memcpy(&id, getData().data(), 2);
        return id;
    }

    std::int32_t getReceiverID() const { return receiverID; }
    std::int32_t getSenderID() const { return senderID; }
    void setReceiverID(std::int32_t id) { receiverID = id; }
    void setSenderID(std::int32_t id) { senderID = id; }

private:
    // Moves the read position past the id.
    void skipID();

    std::int32_t receiverID = -1;
    std::int32_t senderID = -1;
};

} // namespace ferun::network
