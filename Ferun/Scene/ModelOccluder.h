#pragma once

#include "Ferun/Video/Renderable.h"

namespace ferun::scene {

class Model;

// Stands for a model in a shadow-casting queue: the model's mesh (as it was when the occluder
// was made) drawn from the shadow map's light camera. No pipeline of its own until its owner
// gives it one; its kinds fill their own blocks.
class ModelOccluder : public ferun::video::Renderable {
public:
    explicit ModelOccluder(Model& model);

    // The model draws its mesh.
    void render(ferun::video::CommandBuffer& commandBuffer) override;

    Model& getModel() const { return model; }

protected:
    Model& model;
};

} // namespace ferun::scene
