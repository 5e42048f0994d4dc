#include "Brennix/Scene/RenderQueue/MaskedGroundDecals.h"

#include "Brennix/Scene/RenderQueue/SceneUniforms.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/World.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::renderqueue {

MaskedGroundDecals::MaskedGroundDecals(Scene& scene, const Definition& definition) : RenderQueue(scene, definition)
{
    uniformBufferPool = &scene.getVideo().getUniformBufferManager().getPool<GroundUniforms>();
}

void MaskedGroundDecals::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    GroundUniforms uniforms;
    uniforms.scene.fill(scene);
    uniforms.texturePeriod = ferun::core::Vector(static_cast<float>(256.0), static_cast<float>(2 * 222.0), 0, 1);
    uniforms.mapExtent = scene.getWorld().getMapExtent();
    uniforms.lighting.fill(scene);
    uniformBuffer.update(uniforms);
}

} // namespace brennix::scene::renderqueue
