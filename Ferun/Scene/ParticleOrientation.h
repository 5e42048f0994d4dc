#pragma once

#include <cstdint>

namespace ferun::scene {

// How a particle system turns its quads.
enum class ParticleOrientation : std::uint32_t {
    // Facing the camera, upright on the screen.
    Billboarded = 0,
    // Stretched along the particle's direction and turned towards the camera around it.
    AxisBillboarded = 1,
    // Spanned by the particle's own second and third axes.
    Self = 2
};

} // namespace ferun::scene
