#include "Brennix/Scene/Feature/BlockLayout.h"

#include "Ferun/Core/Math.h"
#include "Ferun/Core/Random.h"

#include <vector>

namespace brennix::scene::feature {

float BlockLayout::getAngle(std::uint32_t block)
{
    return block < innerCount ? 120.0f * static_cast<float>(block) : 60.0f * static_cast<float>(block);
}

ferun::core::Vector BlockLayout::getPosition(const ferun::core::Vector& centre, std::uint32_t block)
{
    const ferun::core::Vector offset = block < innerCount ? ferun::core::Vector(0, 37, 0, 1) : ferun::core::Vector(0, -111, 0, 1);
    const ferun::core::Vector turned = ferun::core::Math::rotateAroundZ(offset, getAngle(block));
    return {centre.x + turned.x, centre.y + turned.y, centre.z, centre.w};
}

ferun::core::Matrix BlockLayout::getTransformation(const ferun::core::Vector& centre, std::uint32_t block)
{
    const ferun::core::Vector position = getPosition(centre, block);
    return ferun::core::Math::getTranslationMatrix(ferun::core::Vector(position.x, position.y, position.z, 1)) *
           ferun::core::Math::getRotationMatrix(ferun::core::Vector(0, 0, 1, 0), getAngle(block));
}

std::array<std::uint32_t, BlockLayout::count> BlockLayout::shuffle(ferun::core::MersenneTwister& random)
{
    std::vector<std::uint32_t> remaining = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::array<std::uint32_t, count> order{};
    for (std::uint32_t& drawn : order) {
        const std::size_t index = ferun::core::Random::getInt(random, std::size_t(0), remaining.size() - 1);
        drawn = remaining[index];
        remaining[index] = remaining.back();
        remaining.pop_back();
    }
    return order;
}

} // namespace brennix::scene::feature
