#pragma once

#include "Brennix/World/Type/Condition.h"
#include "Brennix/World/Condition/ValueCondition.h"

#include <memory>

namespace brennix::world {

class TileConditions;
class UnitConditions;
class WeaponConditions;

// Both sides of a fight: the weapon in use, the opponent and its tile, and the own unit, each
// an optional group; every group given must hold. Without any group it holds for every fight.
class EncounterCondition : public Condition {
public:
    explicit EncounterCondition(World& world);
    ~EncounterCondition() override;

    void deserializeNode(const Node& node) override;
    bool matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const override;

private:
    std::unique_ptr<UnitConditions> opponent;
    std::unique_ptr<TileConditions> opponentTile;
    std::unique_ptr<UnitConditions> self;
    std::unique_ptr<WeaponConditions> weapon;
};

// Compares the distance in tiles between the two sides (none without an opponent).
class EncounterRangeCondition : public ValueCondition {
public:
    using ValueCondition::ValueCondition;
    bool matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const override;
};

// An ally of the unit's player stands next to the opponent (the unit's own tile aside).
class SupportingFireCondition : public Condition {
public:
    using Condition::Condition;
    bool matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const override;
};

} // namespace brennix::world
