#include "Ferun/Video/BoundingVolume.h"

#include "Ferun/Core/Packet.h"

namespace ferun::video {

void BoundingVolume::deserialize(ferun::core::Packet& packet) { packet.decode(name); }

void BoundingVolume::serialize(ferun::core::Packet& packet) const { packet.encode(name); }

} // namespace ferun::video
