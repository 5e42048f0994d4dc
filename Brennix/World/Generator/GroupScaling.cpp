#include "Brennix/World/Generator/GroupScaling.h"

#include "Brennix/World/Type/Unit/UnitSpecification.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Ferun/Core/Random.h"

#include <algorithm>
#include <cmath>

namespace brennix::world::generator {

ScaledGroup ScaledGroup::scale(const UnitType& type, std::uint32_t distanceToStart, bool capturable)
{
    const std::int64_t beyond =
        std::max<std::int64_t>(static_cast<std::int64_t>(distanceToStart) - type.getSpawnDistanceMin(), 0);
    // 2^(x / 6 + 1) by exp2, whose results for these inputs agree to the last bit everywhere;
    // the rounding and the cap at 9 absorb any difference below one half anyway.
    const double power = std::round(std::exp2(static_cast<double>(beyond) / 6.0 + 1.0));
    const std::uint32_t size = power >= 9.0 ? 9u : static_cast<std::uint32_t>(power);
    ScaledGroup group;
    group.type = &type;
    const std::uint32_t drawn = ferun::core::Random::getInt(size / 2, size);
    const auto cap = static_cast<std::uint32_t>(std::max(type.getSpawnCountMax(), 0));
    group.count = std::min(cap, drawn);
    group.rankMax = size - 1;
    group.rankMin = size / 2 >= 1 ? size / 2 - 1 : 0;
    group.capturable = capturable;
    return group;
}

void ScaledGroup::applyTo(UnitSpecification& specification) const
{
    specification.setCount(count);
    specification.setRanks(rankMin, rankMax);
}

} // namespace brennix::world::generator
