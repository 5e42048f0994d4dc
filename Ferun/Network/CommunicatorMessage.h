#pragma once

#include "Ferun/Core/Message.h"
#include "Ferun/Core/Serializable.h"
#include "Ferun/Network/CommunicatorListener.h"

#include <cstdint>

namespace ferun::network {

class Packet;

// The base of the engine's network messages. The message id is not part of the message: the
// sender names it when it sends.
class CommunicatorMessage : public core::Message<CommunicatorListener>, public core::Serializable {
public:

    // Takes the sender from the packet, then reads the body (the read position stands after the id).
    void read(Packet& packet);

    // For a message to be sent: the connection to send it to, -1 for every connection.
    std::int32_t receiverID = -1;
    // For a message read from a packet: the connection it came from.
    std::int32_t senderID = -1;
};

} // namespace ferun::network
