#include "Brennix/World/Map/TileNeighbor.h"

#include <cmath>

namespace brennix::world {

namespace {

std::array<ferun::core::Vector, 6> makeTileCorners()
{
    // Single precision throughout, with pi rounded to a float, so every toolchain draws the same
    // corners.
    const float radius = 147.80167f;
    const float pi = 3.1415927f;
    std::array<ferun::core::Vector, 6> corners;
    for (int k = 0; k < 6; ++k) {
        const float angle = (-30.0f + 60.0f * static_cast<float>(k)) * pi / 180.0f;
        corners[static_cast<std::size_t>(k)] =
            ferun::core::Vector(radius * std::cos(angle), radius * std::sin(angle), 0.0f, 1.0f);
    }
    return corners;
}

} // namespace

const std::array<ferun::core::Vector, 6> tileCorners = makeTileCorners();

} // namespace brennix::world
