#pragma once

#include "Brennix/Scene/RenderQueue/RenderQueue.h"

namespace brennix::scene::renderqueue {

// Vegetation: the scene block with the wind's direction and running time.
class Vegetation : public RenderQueue {
public:
    Vegetation(Scene& scene, const Definition& definition);

    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
};

} // namespace brennix::scene::renderqueue
