#pragma once

#include "Brennix/World/Type/Condition.h"

namespace brennix::world {

// Holds for a computer player, and for a building or unit of one (which must have a player).
class AIControlledCondition : public Condition {
public:
    using Condition::Condition;

    bool matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
};

// The negation of AIControlledCondition for the same subjects.
class NotAIControlledCondition : public Condition {
public:
    using Condition::Condition;

    bool matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
};

} // namespace brennix::world
