#pragma once

#include "Ferun/Core/Box.h"
#include "Ferun/Video/BoundingVolume.h"

namespace ferun::video {

// An axis-aligned box; its packet form is the name, the minimum corner, then the maximum.
class AxisAlignedBoundingBox : public BoundingVolume, public ferun::core::Box {
public:
    using BoundingVolume::deserialize;
    void deserialize(ferun::core::Packet& packet) override;
    void serialize(ferun::core::Packet& packet) const override;
};

} // namespace ferun::video
