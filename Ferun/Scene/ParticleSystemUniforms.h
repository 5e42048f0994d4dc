#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>

namespace ferun::scene {

// A particle system's block. Particle positions are in world space when the mesh is built, so
// the vertex part is the camera's view-projection alone; the fragment part is the light.
struct ParticleSystemUniforms {
    ferun::core::Matrix viewProjection;
    ferun::core::Vector ambient{1, 1, 1, 1};
    ferun::core::Vector diffuse{1, 1, 1, 1};
    static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 32; }
};

} // namespace ferun::scene
