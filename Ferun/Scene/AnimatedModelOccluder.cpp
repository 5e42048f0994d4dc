#include "Ferun/Scene/AnimatedModelOccluder.h"

#include "Ferun/Scene/AnimatedModel.h"
#include "Ferun/Scene/AnimatedModelOccluderUniforms.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Scene/View.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace ferun::scene {

AnimatedModelOccluder::AnimatedModelOccluder(AnimatedModel& model) : ModelOccluder(model)
{
    uniformBufferPool = &model.getVideo().getUniformBufferManager().getPool<AnimatedModelOccluderUniforms>();
}

void AnimatedModelOccluder::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    thread_local AnimatedModelOccluderUniforms uniforms;
    uniforms = AnimatedModelOccluderUniforms();
    const auto& animated = static_cast<const AnimatedModel&>(model);
    animated.copyBones(uniforms.bones);
    const View* view = model.getView();
    if (view != nullptr && view->getShadowMap() != nullptr) {
        uniforms.modelViewProjection =
            view->getShadowMap()->getLightCamera().getViewProjection() * model.getWorldTransformation();
    }
    uniformBuffer.update(uniforms);
}

void AnimatedModelOccluder::render(ferun::video::CommandBuffer& commandBuffer)
{
    const View* view = model.getView();
    if (view != nullptr && view->getShadowMap() != nullptr) {
        ModelOccluder::render(commandBuffer);
    }
}

} // namespace ferun::scene
