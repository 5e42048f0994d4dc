#include "Brennix/Scene/RenderQueue/ShadowCasters.h"

#include "Brennix/Scene/Scene.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Scene/SimpleModelOccluderUniforms.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::renderqueue {

ShadowCasters::ShadowCasters(Scene& scene, const Definition& definition) : RenderQueue(scene, definition)
{
    uniformBufferPool = &scene.getVideo().getUniformBufferManager().getPool<ferun::scene::SimpleModelOccluderUniforms>();
}

void ShadowCasters::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    ferun::scene::SimpleModelOccluderUniforms uniforms;
    if (const ferun::scene::ShadowMap* shadowMap = scene.getShadowMap()) {
        uniforms.modelViewProjection = shadowMap->getLightCamera().getViewProjection();
    }
    uniformBuffer.update(uniforms);
}

} // namespace brennix::scene::renderqueue
