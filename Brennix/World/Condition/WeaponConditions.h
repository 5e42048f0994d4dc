#pragma once

#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Condition/ValueCondition.h"

namespace brennix::world {

class WeaponType;

// The "weapon" group: tests the weapon in use. An encounter arrives as its weapon (none:
// false); a unit holds when one of its enabled weapons does.
class WeaponConditions : public Conditions {
public:
    using Conditions::Conditions;

    void deserializeNode(const Node& node) override;

    using Conditions::matchesWeapon;
    bool matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;

    // Compares the weapon's AdditionalMembersHit.
    class AdditionalMembersHitCondition : public ValueCondition {
    public:
        using ValueCondition::ValueCondition;
        bool matchesWeapon(const WeaponConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // The weapon is of the type.
    class TypeCondition : public Condition {
    public:
        using Condition::Condition;
        void deserializeNode(const Node& node) override;
        bool matchesWeapon(const WeaponConditionParameters& parameters, const Player* askingPlayer) const override;
        // Asserts "weaponType".
        const WeaponType& getWeaponType() const;

    private:
        const WeaponType* weaponType = nullptr;
    };
};

} // namespace brennix::world
