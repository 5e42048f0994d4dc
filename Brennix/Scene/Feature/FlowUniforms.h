#pragma once

#include "Brennix/Scene/RenderQueue/SceneUniforms.h"
#include "Ferun/Scene/SimpleModelUniforms.h"

#include <cstdint>

namespace brennix::scene::feature {

// A simple model's block with the flow's weight and two phases after its colours: flowing
// decals, rivers and flowing feature models (vertex part 272 bytes, fragment part 76).
struct FlowUniforms {
    ferun::scene::SimpleModelUniforms model;
    float flow[3] = {1, 0, 0.5f};
    static constexpr std::uint64_t getVertexUniformsSize() { return 272; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 76; }
};

static_assert(sizeof(FlowUniforms) == 272 + 76, "the flow block is packed");

// A model's matrices as the scene block of the queues that draw many models at once, for a
// model drawn alone with that queue's pipeline.
inline renderqueue::SceneBlock makeSceneBlock(const ferun::scene::SimpleModelUniforms& model)
{
    renderqueue::SceneBlock block;
    block.inverseView = model.inverseModelView;
    block.lightPosition = model.lightPosition;
    block.view = model.modelView;
    block.viewProjection = model.modelViewProjection;
    block.shadowMatrix = model.shadowMatrix;
    return block;
}

} // namespace brennix::scene::feature
