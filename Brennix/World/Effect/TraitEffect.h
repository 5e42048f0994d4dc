#pragma once

#include "Brennix/World/Type/Effect.h"

#include <memory>
#include <string>

namespace brennix::world {

class Trait;
class TraitType;

// The kind of effect that adds or removes traits of a trait holder (its affect for a
// Traitable; the random boon acts on units). It names the trait type it grants or removes and
// the lifetime in turns of the traits it makes: a flat "duration", or a range from
// "durationMin" to "durationMax" picked by the rank fraction (negative bounds: no range).
class TraitEffect : public Effect {
public:
    using Effect::Effect;

    void deserializeNode(const Node& node) override;

    // The type's heading (when visible) with the duration, then its property text.
    virtual std::string getDescription(const ModifierParameters& parameters) const;
    // Asserts "traitType": an element that named no trait type has none.
    virtual const TraitType& getTraitType() const;
    // The type the element named, if any.
    const TraitType* findTraitType() const { return traitType; }

    // The turns of a new trait under the parameters: the range by the rank fraction, its
    // minimum without a rank; else the flat duration.
    double getDuration(const ModifierParameters& parameters) const;
    // " " and the "GUI/(Turn)" or "GUI/(Turns)" text; empty for a duration of 0.
    std::string getDurationText(const ModifierParameters& parameters) const;

    bool isRemoveOnSourceDeath() const { return removeOnSourceDeath; }

protected:
    // A new trait of the type with the duration, the source action (and its rank), player and unit.
    std::unique_ptr<Trait> makeTrait(const TraitType& type, const ModifierParameters& parameters) const;

    double duration = 0.0;
    double durationMax = -1.0;
    double durationMin = -1.0;
    bool removeOnSourceDeath = false;
    const TraitType* traitType = nullptr;
};

} // namespace brennix::world
