#pragma once

#include "Ferun/Scene/SimpleModel.h"

#include <memory>

namespace brennix::scene {
class Flow;
}

namespace brennix::scene::feature {

// A simple model whose textures may flow: with a flow it advances it every update and draws
// with the flow block (the model's, then the weight and the two phases); without one it is a
// plain simple model.
class FlowingModel : public ferun::scene::SimpleModel {
public:
    explicit FlowingModel(ferun::scene::Scene* scene);
    ~FlowingModel() override;

    // Takes the flow and draws with its block from then on.
    void setFlow(std::unique_ptr<Flow> next);
    const Flow* getFlow() const { return flow.get(); }

    void update(double frameTime) override;
    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;

private:
    std::unique_ptr<Flow> flow;
};

} // namespace brennix::scene::feature
