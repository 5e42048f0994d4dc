#include "Brennix/World/Message/BoneharrowerListener.h"

#include "Brennix/World/Message/Boneharrower.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world {

void BoneharrowerUpdatedMessage::serialize(ferun::core::Packet& packet) const { getEvent().serializeState(packet); }

void BoneharrowerUpdatedMessage::deserialize(ferun::core::Packet& packet) { getEvent().deserializeState(packet); }

} // namespace brennix::world
