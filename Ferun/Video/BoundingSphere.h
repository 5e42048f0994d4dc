#pragma once

#include "Ferun/Core/Sphere.h"
#include "Ferun/Video/BoundingVolume.h"

namespace ferun::video {

// A sphere; its packet form is the name, the centre and the radius.
class BoundingSphere : public BoundingVolume, public ferun::core::Sphere {
public:
    using BoundingVolume::deserialize;
    void deserialize(ferun::core::Packet& packet) override;
    void serialize(ferun::core::Packet& packet) const override;
};

} // namespace ferun::video
