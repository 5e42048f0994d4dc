#include "Ferun/Video/AxisAlignedBoundingBox.h"

#include "Ferun/Core/Packet.h"

namespace ferun::video {

void AxisAlignedBoundingBox::deserialize(ferun::core::Packet& packet)
{
    packet.decode(name);
    ferun::core::Vector corner = getMin();
    corner.deserialize(packet);
    setMin(corner);
    corner = getMax();
    corner.deserialize(packet);
    setMax(corner);
}

void AxisAlignedBoundingBox::serialize(ferun::core::Packet& packet) const
{
    BoundingVolume::serialize(packet);
    getMin().serialize(packet);
    getMax().serialize(packet);
}

} // namespace ferun::video
