#pragma once

#include "Brennix/Scene/RenderQueue/RenderQueue.h"

namespace brennix::scene::renderqueue {

// Masked decals: the terrain's block with a texture period of one column by two rows.
class MaskedGroundDecals : public RenderQueue {
public:
    MaskedGroundDecals(Scene& scene, const Definition& definition);

    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
};

} // namespace brennix::scene::renderqueue
