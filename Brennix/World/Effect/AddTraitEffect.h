#pragma once

#include "Brennix/World/Effect/TraitEffect.h"

namespace brennix::world {

// Gives the holder a new trait of the type. Within one pass that shares an existing-traits
// table, every holder after the first gets the trait the first one got.
class AddTraitEffect : public TraitEffect {
public:
    using TraitEffect::TraitEffect;

    void affect(Traitable& holder, const ModifierParameters& parameters) const override;
    using TraitEffect::affect;
};

} // namespace brennix::world
