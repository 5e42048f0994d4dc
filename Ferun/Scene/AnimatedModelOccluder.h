#pragma once

#include "Ferun/Scene/ModelOccluder.h"

namespace ferun::scene {

class AnimatedModel;

// An animated model's shadow caster: its mesh with its current bones from the light camera.
class AnimatedModelOccluder : public ModelOccluder {
public:
    explicit AnimatedModelOccluder(AnimatedModel& model);

    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
    // Nothing in a view without shadow map.
    void render(ferun::video::CommandBuffer& commandBuffer) override;
};

} // namespace ferun::scene
