#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Vector.h"

#include <array>
#include <cstdint>

namespace brennix::scene::feature {

// The nine places that lay out a tile's content: three on an inner ring 37 units from the
// centre (a third of the row spacing), six on an outer ring at 111 (half of it), each turned by
// its angle. City blocks, bedrock pieces, rock and ruin blocks and plant clusters all use them.
struct BlockLayout {
    static constexpr std::uint32_t count = 9;
    static constexpr std::uint32_t innerCount = 3;

    // 120 x i on the inner ring, 60 x i (180 to 480) on the outer one.
    static float getAngle(std::uint32_t block);
    // The centre plus (0, 37) or (0, -111) turned by the angle; z and w of the centre kept.
    static ferun::core::Vector getPosition(const ferun::core::Vector& centre, std::uint32_t block);
    // Turned by the angle about z, then moved to the position.
    static ferun::core::Matrix getTransformation(const ferun::core::Vector& centre, std::uint32_t block);

    // The blocks 0 to 8 in the order drawn from the generator: each draw takes an index among
    // the remaining ones, moves the last remaining one into its place and drops the last.
    static std::array<std::uint32_t, count> shuffle(ferun::core::MersenneTwister& random);
};

} // namespace brennix::scene::feature
