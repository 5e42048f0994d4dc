#include "Ferun/Video/BoundingSphere.h"

#include "Ferun/Core/Packet.h"

namespace ferun::video {

void BoundingSphere::deserialize(ferun::core::Packet& packet)
{
    packet.decode(name);
    center.deserialize(packet);
    packet.decode(radius);
}

void BoundingSphere::serialize(ferun::core::Packet& packet) const
{
    BoundingVolume::serialize(packet);
    center.serialize(packet);
    packet.encode(radius);
}

} // namespace ferun::video
