#pragma once

#include "Brennix/World/Type/Effect.h"

#include <string>

namespace brennix::world {

// The kind of effect that acts on a unit (its affect for a Unit).
class UnitEffect : public Effect {
public:
    using Effect::Effect;

    // The effect's line of rich text in a hint; empty unless the effect says more.
    virtual std::string getDescription(const ModifierParameters& parameters) const;
};

} // namespace brennix::world
