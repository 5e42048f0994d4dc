#pragma once

#include "Ferun/Core/Vector.h"

#include <array>
#include <cstdint>

namespace ferun::video {

// One rasterised glyph of an atlas: the pen moves by advance; the bitmap's top-left corner is
// bearing away from the pen on the baseline (y downwards); the texture rectangle (far corner,
// then near corner) is in atlas pixels, which are the texture coordinates as they stand.
struct FontGlyph {
    std::int32_t advance = 0;
    ferun::core::Vector bearing{0, 0, 0, 1};
    ferun::core::Vector size{0, 0, 0, 1};
    std::array<ferun::core::Vector, 2> textureRectangle{ferun::core::Vector(0, 0, 0, 1), ferun::core::Vector(0, 0, 0, 1)};
};

} // namespace ferun::video
