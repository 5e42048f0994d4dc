#include "Ferun/Scene/SimpleModelOccluder.h"

#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Scene/SimpleModelOccluderUniforms.h"
#include "Ferun/Scene/View.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace ferun::scene {

SimpleModelOccluder::SimpleModelOccluder(SimpleModel& model) : ModelOccluder(model)
{
    uniformBufferPool = &model.getVideo().getUniformBufferManager().getPool<SimpleModelOccluderUniforms>();
}

void SimpleModelOccluder::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    SimpleModelOccluderUniforms uniforms;
    const View* view = model.getView();
    if (view != nullptr && view->getShadowMap() != nullptr) {
        uniforms.modelViewProjection =
            view->getShadowMap()->getLightCamera().getViewProjection() * model.getWorldTransformation();
    }
    uniformBuffer.update(uniforms);
}

void SimpleModelOccluder::render(ferun::video::CommandBuffer& commandBuffer)
{
    const View* view = model.getView();
    if (view != nullptr && view->getShadowMap() != nullptr) {
        ModelOccluder::render(commandBuffer);
    }
}

} // namespace ferun::scene
