#pragma once

#include "Brennix/World/Condition/ValueCondition.h"

namespace brennix::world {

// Compares the RangedDamageReduction of a tile or a unit, each with its own parameters.
class RangedDamageReductionCondition : public ValueCondition {
public:
    using ValueCondition::ValueCondition;

    bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
};

} // namespace brennix::world
