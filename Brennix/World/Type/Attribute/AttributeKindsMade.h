#pragma once

#include "Brennix/World/Type/Attribute/AttributeKindForward.h"

namespace brennix::world {

// The attribute kinds of which some effect has been made in this program, a bit each. Effects are
// the only folds that change an accumulator's numbers (its second multiplier is the evaluating
// entity's own), so where no effect of a kind exists every modifier list, trait, tile and player
// leaves an accumulator of that kind as it is, and the walk over them can be passed by. Bits are
// only ever set, while definitions load and before any evaluation that could miss them on another
// thread (the computer players' workers start each pass behind a barrier), so relaxed reads see
// them.
class AttributeKindsMade {
public:
    static void note(AttributeKind kind);
    static bool has(AttributeKind kind);
};

} // namespace brennix::world
