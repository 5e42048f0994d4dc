#pragma once

#include "Brennix/World/Type/Condition.h"

#include <string>

namespace brennix::world {

class ConditionParameters;

// Holds when the subject carries an applicable trait of the name: a trait that is active and
// either always shows or whose type applies to the subject. Players ask their own traits;
// units their own, their player's, their tile's and its features'; weapons their own, then their
// unit's. The name stays as read: traits are matched by name.
class TraitCondition : public Condition {
public:
    using Condition::Condition;

    void deserializeNode(const Node& node) override;

    bool matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesWeapon(const WeaponConditionParameters& parameters, const Player* askingPlayer) const override;

    const std::string& getName() const { return name; }

private:
    std::string name;
};

// The negation of TraitCondition for the same subjects; every other subject answers false.
class NoTraitCondition : public TraitCondition {
public:
    using TraitCondition::TraitCondition;

    bool matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesWeapon(const WeaponConditionParameters& parameters, const Player* askingPlayer) const override;
};

} // namespace brennix::world
