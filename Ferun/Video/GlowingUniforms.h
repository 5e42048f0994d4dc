#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>

namespace ferun::video {

// The constants of a glowing GUI draw (images and text with a glow): the transformation for
// the vertex stage, then the colour and the glow's colour, alpha included, for the fragment
// stage. Same shape as the particle systems' record, so both share one pool.
struct GlowingUniforms {
    ferun::core::Matrix transformation;
    ferun::core::Vector color;
    ferun::core::Vector glowColor;

    static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 32; }
};

} // namespace ferun::video
