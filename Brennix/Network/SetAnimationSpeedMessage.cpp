#include "Brennix/Network/SetAnimationSpeedMessage.h"

#include "Ferun/Core/Packet.h"

namespace brennix::network {

void SetAnimationSpeedMessage::serialize(ferun::core::Packet& packet) const { packet.encode(speed); }

void SetAnimationSpeedMessage::deserialize(ferun::core::Packet& packet) { packet.decode(speed); }

} // namespace brennix::network
