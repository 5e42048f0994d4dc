#include "Ferun/Scene/SimpleModel.h"

#include "Ferun/Scene/Factory.h"
#include "Ferun/Scene/SimpleModelUniforms.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace ferun::scene {

SimpleModel::SimpleModel(Scene* scene) : Model(scene)
{
    uniformBufferPool = &getVideo().getUniformBufferManager().getPool<SimpleModelUniforms>();
}

std::unique_ptr<ferun::video::Renderable> SimpleModel::createRenderableProxy(const std::string& name)
{
    return getFactory().createRenderableProxy(*this, name);
}

void SimpleModel::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    SimpleModelUniforms uniforms;
    computeMatrices(uniforms);
    getColors(uniforms.colors);
    uniformBuffer.update(uniforms);
}

} // namespace ferun::scene
