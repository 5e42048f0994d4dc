#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>

namespace ferun::scene {

// A simple model's block: the vertex part (272 bytes) and the colours of the fragment part.
struct SimpleModelUniforms {
    ferun::core::Matrix inverseModelView;
    ferun::core::Vector lightPosition{0, 0, 0, 1};
    ferun::core::Matrix modelView;
    ferun::core::Matrix modelViewProjection;
    ferun::core::Matrix shadowMatrix;
    // Model colour, light ambient, diffuse and specular.
    ferun::core::Vector colors[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    static constexpr std::uint64_t getVertexUniformsSize() { return 272; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 64; }
};

} // namespace ferun::scene
