#pragma once

#include "Brennix/World/Effect.h"

#include <string>

namespace brennix::world {

class TraitType;

// The kind of effect that adds or removes traits of a trait holder (its affect for a
// Traitable; the random boon acts on units). It names the trait type it grants or removes.
class TraitEffect : public Effect {
public:
    using Effect::Effect;

    // The effect's line of rich text in a hint; empty unless the effect says more.
    virtual std::string getDescription(const ModifierParameters& parameters) const;
    // Asserts "traitType": an element that named no trait type has none.
    virtual const TraitType& getTraitType() const;

protected:
    const TraitType* traitType = nullptr;
};

} // namespace brennix::world
