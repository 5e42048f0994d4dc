#include "Brennix/Scene/RenderQueue/Vegetation.h"

#include "Brennix/Scene/Environment.h"
#include "Brennix/Scene/RenderQueue/SceneUniforms.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::renderqueue {

Vegetation::Vegetation(Scene& scene, const Definition& definition) : RenderQueue(scene, definition)
{
    uniformBufferPool = &scene.getVideo().getUniformBufferManager().getPool<VegetationUniforms>();
}

void Vegetation::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    VegetationUniforms uniforms;
    uniforms.scene.fill(scene);
    // The plants sway with the environment's wind and its running time.
    if (const Environment* environment = scene.getEnvironment()) {
        uniforms.direction = environment->getDirection();
        uniforms.time = environment->getTime();
    }
    uniforms.lighting.fill(scene);
    uniformBuffer.update(uniforms);
}

} // namespace brennix::scene::renderqueue
