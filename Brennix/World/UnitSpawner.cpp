#include "Brennix/World/UnitSpawner.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/UnitSpecifications.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"

#include <algorithm>

namespace brennix::world {

UnitSpawner::UnitSpawner(Player& player) : player(&player), world(&player.getWorld()) {}

UnitSpawner::UnitSpawner(Player& player, const UnitSpecifications& specifications) : UnitSpawner(player)
{
    setSpecifications(specifications);
}

UnitSpawner::~UnitSpawner() = default;

void UnitSpawner::setSpecifications(const UnitSpecifications& specifications)
{
    this->specifications = &specifications;
    // Weights of a longer earlier list would let a pick land past the end of this one.
    weights.clear();
    totalWeight = 0;
    std::uint64_t required = 1;
    for (std::size_t position = 0; position < specifications.size(); ++position) {
        const std::uint32_t count = specifications[position].getCount();
        required += count;
        weights[static_cast<std::int32_t>(position)] = count;
        totalWeight += count;
    }
    requiredTileCount = static_cast<std::int32_t>(std::min(required, maxRequiredTileCount));
}

const UnitSpecifications& UnitSpawner::getSpecifications() const
{
    FERUN_ASSERT(specifications);
    return *specifications;
}

const UnitSpecification& UnitSpawner::pickSpecification() const
{
    const UnitSpecifications& list = getSpecifications();
    {
        const bool id = totalWeight > 0;
        FERUN_ASSERT(id);
    }
    const std::uint64_t drawn = ferun::core::Random::getInt(std::uint64_t{0}, totalWeight - 1);
    std::uint64_t sum = 0;
    for (const auto& [position, weight] : weights) {
        sum += weight;
        if (sum > drawn) {
            return list[static_cast<std::size_t>(position)];
        }
    }
    const bool id = false;
    FERUN_ASSERT(id);
    return list[0];
}

std::uint32_t UnitSpawner::drawRank(const UnitSpecification& specification)
{
    // The data refuse a minimum above the maximum when they load.
    FERUN_ASSERT(specification.getRankMin() <= specification.getRankMax());
    return ferun::core::Random::getInt(specification.getRankMin(), specification.getRankMax());
}

} // namespace brennix::world
