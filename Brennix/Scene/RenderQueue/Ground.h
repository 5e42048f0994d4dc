#pragma once

#include "Brennix/Scene/RenderQueue/RenderQueue.h"

namespace brennix::scene::renderqueue {

// The terrain's queue: the scene block, a texture period of two columns by two rows and the map's extent, shared by every tile drawn.
class Ground : public RenderQueue {
public:
    Ground(Scene& scene, const Definition& definition);

    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
};

} // namespace brennix::scene::renderqueue
