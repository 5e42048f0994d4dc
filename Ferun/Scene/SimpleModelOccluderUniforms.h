#pragma once

#include "Ferun/Core/Matrix.h"

#include <cstdint>

namespace ferun::scene {

// A shadow caster's block: its model-view-projection from the light camera. The fragment
// stage reads nothing; a buffer of no bytes cannot exist, so its part is one unused byte.
struct SimpleModelOccluderUniforms {
    ferun::core::Matrix modelViewProjection;
    std::uint8_t unused = 0;
    static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 1; }
};

} // namespace ferun::scene
