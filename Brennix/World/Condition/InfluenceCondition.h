#pragma once

#include "Brennix/World/Condition/ValueCondition.h"

namespace brennix::world {

// Compares the Influence a building's type yields, or a player's Influence stockpile.
class InfluenceCondition : public ValueCondition {
public:
    using ValueCondition::ValueCondition;

    bool matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;
};

} // namespace brennix::world
