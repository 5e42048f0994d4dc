#include "Brennix/Scene/RenderQueue/Features.h"

#include "Brennix/Scene/RenderQueue/SceneUniforms.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/Scene/SimpleModelUniforms.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::renderqueue {

Features::Features(Scene& scene, const Definition& definition) : RenderQueue(scene, definition)
{
    uniformBufferPool = &scene.getVideo().getUniformBufferManager().getPool<ferun::scene::SimpleModelUniforms>();
}

void Features::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    // The scene block has the simple model's layout with the world as the model.
    SceneBlock block;
    block.fill(scene);
    LightingBlock lighting;
    lighting.fill(scene);
    ferun::scene::SimpleModelUniforms uniforms;
    uniforms.inverseModelView = block.inverseView;
    uniforms.lightPosition = block.lightPosition;
    uniforms.modelView = block.view;
    uniforms.modelViewProjection = block.viewProjection;
    uniforms.shadowMatrix = block.shadowMatrix;
    for (int color = 0; color < 4; ++color) {
        uniforms.colors[color] = lighting.colors[color];
    }
    uniformBuffer.update(uniforms);
}

} // namespace brennix::scene::renderqueue
