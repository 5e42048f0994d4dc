#include "Brennix/Network/JoinMessage.h"

#include "Brennix/Network/LeaveMessage.h"
#include "Brennix/Network/Server.h"
#include "Ferun/Core/Packet.h"

#include <string>

namespace brennix::network {

void JoinMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(userName);
    if (!seatKey.empty()) {
        packet.encode(seatKey);
    }
}

void JoinMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decode(userName);
    // What is wrong with a join the peer reads as the reason it was sent away.
    const char* refusal = packet.isValid() ? nullptr : LeaveMessage::malformedJoin;
    checkName(packet, userName, "user");
    if (refusal == nullptr && !packet.isValid()) {
        refusal = LeaveMessage::invalidName;
    }
    seatKey.clear();
    if (packet.isValid() && packet.getRemainingSize() > 0) {
        packet.decode(seatKey);
        if (packet.isValid() && !isSeatKey(seatKey)) {
            packet.invalidate("A seat's key of " + std::to_string(seatKey.size()) + " bytes is not one the host gives.");
        }
    }
    if (!isWhole(packet) && refusal == nullptr) {
        refusal = LeaveMessage::malformedJoin;
    }
    if (findServer() == nullptr) {
        return;
    }
    if (refusal != nullptr) {
        getServer().refuseJoin(getSenderConnectionID(), refusal);
        return;
    }
    getServer().join(getSenderConnectionID(), userName, seatKey);
}

} // namespace brennix::network
