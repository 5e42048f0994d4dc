#pragma once

#include "Ferun/Scene/AnimatedModelUniforms.h"

#include <cstdint>

namespace brennix::scene::unit {

// What the "UVAnimatedUnit" pipeline reads per draw: an animated model's block, then the offset
// by which the texture's u has scrolled (tracks running while a vehicle moves). Vertex part 8464
// bytes, fragment part 68: the model's four colours and the offset right after them.
struct UVAnimatedUnitUniforms {
    ferun::scene::AnimatedModelUniforms model;
    float uvOffset = 0.0f;

    static constexpr std::uint64_t getVertexUniformsSize() { return 8464; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 68; }
};

static_assert(sizeof(ferun::scene::AnimatedModelUniforms) == 8464 + 64, "the model's block is packed");
static_assert(sizeof(UVAnimatedUnitUniforms) == 8464 + 68, "the offset follows the colours");

} // namespace brennix::scene::unit
