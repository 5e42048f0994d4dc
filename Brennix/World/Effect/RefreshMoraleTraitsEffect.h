#pragma once

#include "Brennix/World/Effect/UnitEffect.h"

namespace brennix::world {

// Brings the unit's "Broken" and "Shaken" states up to date with its morale.
class RefreshMoraleTraitsEffect : public UnitEffect {
public:
    using UnitEffect::UnitEffect;

    void affect(Unit& unit, const ModifierParameters& parameters) const override;
    using UnitEffect::affect;
};

} // namespace brennix::world
