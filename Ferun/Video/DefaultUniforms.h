#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>

namespace ferun::video {

// The constants of a plain draw: the object's transformation for the vertex stage and its
// colour, alpha included, for the fragment stage.
struct DefaultUniforms {
    ferun::core::Matrix transformation;
    ferun::core::Vector color;

    static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 16; }
};

} // namespace ferun::video
