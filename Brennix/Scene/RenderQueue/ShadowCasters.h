#pragma once

#include "Brennix/Scene/RenderQueue/RenderQueue.h"

namespace brennix::scene::renderqueue {

// Terrain and vegetation shadow casters: the shadow map's light camera for the whole queue.
class ShadowCasters : public RenderQueue {
public:
    ShadowCasters(Scene& scene, const Definition& definition);

    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
};

} // namespace brennix::scene::renderqueue
