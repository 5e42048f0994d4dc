#pragma once

#include <cstdint>

namespace ferun::scene {

// Where the particles of a sphere emitter head.
enum class Flow : std::uint32_t {
    // Along the emitter's flow direction.
    Directional = 0,
    // Away from the sphere's centre.
    Outward = 1,
    // Towards the sphere's centre.
    Inward = 2
};

} // namespace ferun::scene
