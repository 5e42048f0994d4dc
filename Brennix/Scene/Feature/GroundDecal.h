#pragma once

#include "Brennix/Scene/Feature/GeneratedMesh.h"
#include "Brennix/Scene/Feature/FlowingModel.h"

#include <memory>

namespace ferun::video {
class Material;
}

namespace brennix::scene {
class Scene;
}

namespace brennix::scene::feature {

// A textured patch of terrain under a tile: the ground under the mesh "TileGround", 2 units
// above it, optionally with flowing textures. In the portrait (which shows a unit alone) its
// vertices are relative to its position and unscaled.
class GroundDecal : public FlowingModel {
public:
    GroundDecal(Scene& scene, ferun::video::Material* material, const ferun::core::Vector& position, float scale,
                bool flowing);
    ~GroundDecal() override;

private:
    GeneratedMesh generated;
};

} // namespace brennix::scene::feature
