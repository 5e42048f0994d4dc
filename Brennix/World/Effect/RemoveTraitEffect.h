#pragma once

#include "Brennix/World/Effect/TraitEffect.h"

namespace brennix::world {

// Takes the holder's first trait of the type away; a holder without one is left alone.
class RemoveTraitEffect : public TraitEffect {
public:
    using TraitEffect::TraitEffect;

    void affect(Traitable& holder, const ModifierParameters& parameters) const override;
    using TraitEffect::affect;
    // Says nothing in hints.
    std::string getDescription(const ModifierParameters& parameters) const override;
};

} // namespace brennix::world
