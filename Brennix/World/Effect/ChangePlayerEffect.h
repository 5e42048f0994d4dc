#pragma once

#include "Brennix/World/Effect/UnitEffect.h"

namespace brennix::world {

// Hands the unit to the player behind the modifier: it becomes the unit's owner, then the unit
// changes sides.
class ChangePlayerEffect : public UnitEffect {
public:
    using UnitEffect::UnitEffect;

    void affect(Unit& unit, const ModifierParameters& parameters) const override;
    using UnitEffect::affect;
};

} // namespace brennix::world
