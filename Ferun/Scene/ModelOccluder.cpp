#include "Ferun/Scene/ModelOccluder.h"

#include "Ferun/Scene/Model.h"
#include "Ferun/Video/Material.h"

namespace ferun::scene {

ModelOccluder::ModelOccluder(Model& model) : model(model) { mesh = model.getMesh(); }

void ModelOccluder::bind(ferun::video::CommandBuffer& commandBuffer)
{
    Renderable::bind(commandBuffer);
    if (material != nullptr) {
        material->bind(commandBuffer);
    }
}

void ModelOccluder::markUsed()
{
    Renderable::markUsed();
    if (material != nullptr) {
        material->markUsed();
    }
}

void ModelOccluder::render(ferun::video::CommandBuffer& commandBuffer)
{
    static_cast<ferun::video::Renderable&>(model).render(commandBuffer);
}

} // namespace ferun::scene
