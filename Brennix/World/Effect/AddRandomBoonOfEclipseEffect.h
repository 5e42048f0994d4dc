#pragma once

#include "Brennix/World/Effect/TraitEffect.h"

namespace brennix::world {

// Gives a unit one of the boons its player has unlocked and it does not carry yet, each equally
// likely, drawn from the calling thread's engine. Acts on units only.
class AddRandomBoonOfEclipseEffect : public TraitEffect {
public:
    using TraitEffect::TraitEffect;

    void affect(Unit& unit, const ModifierParameters& parameters) const override;
    using TraitEffect::affect;
    // Says nothing in hints.
    std::string getDescription(const ModifierParameters& parameters) const override;
};

} // namespace brennix::world
