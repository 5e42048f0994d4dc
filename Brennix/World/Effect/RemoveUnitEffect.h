#pragma once

#include "Brennix/World/Effect/UnitEffect.h"

namespace brennix::world {

// Takes the unit off the map: its orders give way to its disappear action, which ends it, and
// its tile counts as free at once.
class RemoveUnitEffect : public UnitEffect {
public:
    using UnitEffect::UnitEffect;

    void affect(Unit& unit, const ModifierParameters& parameters) const override;
    using UnitEffect::affect;
};

} // namespace brennix::world
