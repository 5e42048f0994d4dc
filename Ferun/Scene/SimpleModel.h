#pragma once

#include "Ferun/Scene/Model.h"

namespace ferun::scene {

// A model of a static mesh.
class SimpleModel : public Model {
public:
    explicit SimpleModel(Scene* scene);

    // "SimpleModelOccluder" through the scene's factory.
    std::unique_ptr<ferun::video::Renderable> createRenderableProxy(const std::string& name) override;
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
};

} // namespace ferun::scene
