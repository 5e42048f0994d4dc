#pragma once

#include "Ferun/Core/Vector.h"

#include <cstdint>

namespace ferun::scene {

// One live particle of a particle system. Plain data: systems keep thousands of them in one
// flat list and move them around while they sort, so the record stays small and trivially
// copyable.
struct Particle {
    float age = 0;
    // r, g, b, a.
    ferun::core::Vector color{1, 1, 1, 1};
    // Unit direction of motion.
    ferun::core::Vector direction{0, 0, 0, 1};
    std::int32_t variationColumn = 0;
    // The quad's axes when the system orients its quads by the particles themselves.
    ferun::core::Vector secondAxis{0, 0, 0, 1};
    float lifetime = 0;
    ferun::core::Vector origin{0, 0, 0, 1};
    ferun::core::Vector position{0, 0, 0, 1};
    // Squared distance to the camera: the sort key.
    float distance = 0;
    // Width, height, and the scale factors of both.
    ferun::core::Vector size{0, 0, 1, 1};
    ferun::core::Vector thirdAxis{0, 0, 0, 1};
    // Units per second along the direction.
    float speed = 0;
    std::int32_t variationRow = 0;
};

static_assert(sizeof(Particle) == 136, "a particle is 136 bytes");

} // namespace ferun::scene
