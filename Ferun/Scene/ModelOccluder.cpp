#include "Ferun/Scene/ModelOccluder.h"

#include "Ferun/Scene/Model.h"

namespace ferun::scene {

ModelOccluder::ModelOccluder(Model& model) : model(model) { mesh = model.getMesh(); }

void ModelOccluder::render(ferun::video::CommandBuffer& commandBuffer)
{
    static_cast<ferun::video::Renderable&>(model).render(commandBuffer);
}

} // namespace ferun::scene
