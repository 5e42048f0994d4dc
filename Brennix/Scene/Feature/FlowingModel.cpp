#include "Brennix/Scene/Feature/FlowingModel.h"

#include "Brennix/Scene/Feature/Flow.h"
#include "Brennix/Scene/Feature/FlowUniforms.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::feature {

FlowingModel::FlowingModel(ferun::scene::Scene* scene) : ferun::scene::SimpleModel(scene) {}

FlowingModel::~FlowingModel() = default;

void FlowingModel::setFlow(std::unique_ptr<Flow> next)
{
    flow = std::move(next);
    uniformBufferPool = &getVideo().getUniformBufferManager().getPool<FlowUniforms>();
}

void FlowingModel::update(double frameTime)
{
    if (flow) {
        flow->update(frameTime);
    }
}

void FlowingModel::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    if (!flow) {
        ferun::scene::SimpleModel::updateUniforms(uniformBuffer);
        return;
    }
    FlowUniforms uniforms;
    computeMatrices(uniforms.model);
    getColors(uniforms.model.colors);
    flow->getUniforms(uniforms.flow);
    uniformBuffer.update(uniforms);
}

} // namespace brennix::scene::feature
