#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/Video/BoundingVolume.h"

namespace ferun::video {

// A box turned by a quaternion (x, y, z, w) about its position. Its packet form is the name,
// the position, the rotation, then length, width and height.
class OrientedBoundingBox : public BoundingVolume {
public:
    using BoundingVolume::deserialize;
    void deserialize(ferun::core::Packet& packet) override;
    void serialize(ferun::core::Packet& packet) const override;

    float height = 0.0f;
    float length = 0.0f;
    ferun::core::Vector position;
    ferun::core::Vector rotation{0, 0, 0, 1};
    float width = 0.0f;
};

} // namespace ferun::video
