#include "Ferun/Video/OrientedBoundingBox.h"

#include "Ferun/Core/Packet.h"

namespace ferun::video {

void OrientedBoundingBox::deserialize(ferun::core::Packet& packet)
{
    packet.decode(name);
    position.deserialize(packet);
    rotation.deserialize(packet);
    packet.decode(length);
    packet.decode(width);
    packet.decode(height);
}

void OrientedBoundingBox::serialize(ferun::core::Packet& packet) const
{
    BoundingVolume::serialize(packet);
    position.serialize(packet);
    rotation.serialize(packet);
    packet.encode(length);
    packet.encode(width);
    packet.encode(height);
}

} // namespace ferun::video
