#include "Brennix/Network/LeaveMessage.h"

#include "Ferun/Core/Packet.h"

namespace brennix::network {

void LeaveMessage::serialize(ferun::core::Packet& packet) const { packet.encode(reason); }

void LeaveMessage::deserialize(ferun::core::Packet& packet) { packet.decode(reason); }

} // namespace brennix::network
