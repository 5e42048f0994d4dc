#include "Brennix/Scene/RenderQueue/Vegetation.h"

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
    // Until the scene has weather the wind keeps its constant direction and stands still.
    VegetationUniforms uniforms;
    uniforms.scene.fill(scene);
    uniforms.lighting.fill(scene);
    uniformBuffer.update(uniforms);
}

} // namespace brennix::scene::renderqueue
