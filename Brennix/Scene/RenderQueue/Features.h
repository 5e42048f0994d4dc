#pragma once

#include "Brennix/Scene/RenderQueue/RenderQueue.h"

namespace brennix::scene::renderqueue {

// Batched features: a simple model's block for the whole queue.
class Features : public RenderQueue {
public:
    Features(Scene& scene, const Definition& definition);

    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
};

} // namespace brennix::scene::renderqueue
