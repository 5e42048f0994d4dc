#pragma once

#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>

namespace ferun::scene {

// An animated model's block: 128 bone matrices before the simple model's vertex part.
struct AnimatedModelUniforms {
    ferun::core::Matrix bones[ferun::core::limits::maxModelBones];
    ferun::core::Matrix inverseModelView;
    ferun::core::Vector lightPosition{0, 0, 0, 1};
    ferun::core::Matrix modelView;
    ferun::core::Matrix modelViewProjection;
    ferun::core::Matrix shadowMatrix;
    ferun::core::Vector colors[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    static constexpr std::uint64_t getVertexUniformsSize() { return 8464; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 64; }
};

} // namespace ferun::scene
