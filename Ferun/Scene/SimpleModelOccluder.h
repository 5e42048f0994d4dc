#pragma once

#include "Ferun/Scene/ModelOccluder.h"

namespace ferun::scene {

class SimpleModel;

// A simple model's shadow caster.
class SimpleModelOccluder : public ModelOccluder {
public:
    explicit SimpleModelOccluder(SimpleModel& model);

    // Model-view-projection = world then the light camera's view-projection; identity in a
    // view without shadow map.
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
    // A view without shadow map has no light camera to cast from: nothing is drawn there.
    void render(ferun::video::CommandBuffer& commandBuffer) override;
};

} // namespace ferun::scene
