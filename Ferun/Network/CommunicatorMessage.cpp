#include "Ferun/Network/CommunicatorMessage.h"

#include "Ferun/Network/Packet.h"

namespace ferun::network {

void CommunicatorMessage::read(Packet& packet)
{
    senderID = packet.getSenderID();
    // Picked by type, so that the XML overload's tree need not be known here.
    void (core::Serializable::*readBody)(core::Packet&) = &core::Serializable::deserialize;
    (this->*readBody)(packet);
}

} // namespace ferun::network
