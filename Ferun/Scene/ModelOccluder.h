#pragma once

#include "Ferun/Video/Renderable.h"

namespace ferun::video {
class Material;
} // namespace ferun::video

namespace ferun::scene {

class Model;

// Stands for a model in a shadow-casting queue: the model's mesh (as it was when the occluder
// was made) drawn from the shadow map's light camera. No pipeline of its own until its owner
// gives it one; its kinds fill their own blocks. A material of its own (none at first) is bound
// as set 1: a caster whose parts let light through reads there which of them throw a shadow.
class ModelOccluder : public ferun::video::Renderable {
public:
    explicit ModelOccluder(Model& model);

    // The Renderable's binding, then the occluder's own material when it has one.
    void bind(ferun::video::CommandBuffer& commandBuffer) override;
    void markUsed() override;
    // The model draws its mesh.
    void render(ferun::video::CommandBuffer& commandBuffer) override;

    Model& getModel() const { return model; }
    ferun::video::Material* getMaterial() const { return material; }
    void setMaterial(ferun::video::Material* value) { material = value; }

protected:
    Model& model;
    ferun::video::Material* material = nullptr;
};

} // namespace ferun::scene
