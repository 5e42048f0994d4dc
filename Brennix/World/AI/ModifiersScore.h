#pragma once

#include "Brennix/World/Type/Attribute/AttributeKindForward.h"

#include <cstdint>

namespace brennix::world {

class Modifiers;
class Tile;

namespace ai {

class Strategy;

// What a computer player thinks a list of modifiers is worth: the list and its score.
struct ModifiersScore {
    const Modifiers* modifiers = nullptr;
    double score = 0.0;
};

// The largest product, over the 24 "Increase...Score" kinds, of the strategy's weight for the
// kind and the value the modifiers give a fresh accumulator of it (default parameters); 0 when
// none is positive. With a tile, the weights of the kinds tied to a tile yield (production,
// biomass, energy, food, influence, loyalty, ore, requisitions, research) are first multiplied
// by the tile's own multiplier of that yield.
ModifiersScore scoreModifiers(const Strategy& strategy, const Modifiers& modifiers, const Tile* tile = nullptr);
// The value the modifiers give a fresh accumulator of one kind (default parameters, no rank).
double getModifiersValue(const Modifiers& modifiers, AttributeKind kind);

} // namespace ai

} // namespace brennix::world
