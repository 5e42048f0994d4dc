#pragma once

#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Matrix.h"

#include <cstdint>

namespace ferun::scene {

// An animated shadow caster's block: the bones, then its model-view-projection from the light
// camera; the fragment part is one unused byte, as for simple casters.
struct AnimatedModelOccluderUniforms {
    ferun::core::Matrix bones[ferun::core::limits::maxModelBones];
    ferun::core::Matrix modelViewProjection;
    std::uint8_t unused = 0;
    static constexpr std::uint64_t getVertexUniformsSize() { return 8256; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 1; }
};

} // namespace ferun::scene
