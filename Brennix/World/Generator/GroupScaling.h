#pragma once

#include <cstdint>

namespace brennix::world {
class UnitSpecification;
class UnitType;
}

namespace brennix::world::generator {

// How many units of a type guard a spot and how experienced they are: the further the spot
// lies beyond the type's minimum spawn distance from the nearest start, the larger the group,
// doubling about every six tiles up to nine.
struct ScaledGroup {
    const UnitType* type = nullptr;
    std::uint32_t count = 0;
    std::uint32_t rankMin = 0;
    std::uint32_t rankMax = 0;
    bool capturable = false;

    // Draws the count from [size / 2, size], capped by the type's spawn count.
    static ScaledGroup scale(const UnitType& type, std::uint32_t distanceToStart, bool capturable = false);
    // The count and the rank range into a specification of the group's type.
    void applyTo(UnitSpecification& specification) const;
};

} // namespace brennix::world::generator
