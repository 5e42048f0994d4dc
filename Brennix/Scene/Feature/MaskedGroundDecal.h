#pragma once

#include "Ferun/Scene/SimpleModel.h"

namespace brennix::scene {
class Scene;
}

namespace brennix::scene::feature {

// A piece of ground its owner cuts out of the terrain (the mesh and material are the owner's)
// whose shader masks it with a map-wide texture. The shared queues fill its block for all their
// items; drawn alone (fading out) it fills the same block itself.
class MaskedGroundDecal : public ferun::scene::SimpleModel {
public:
    explicit MaskedGroundDecal(Scene& scene);

    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;

private:
    Scene& gameScene;
};

} // namespace brennix::scene::feature
