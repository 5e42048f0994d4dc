#pragma once

#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Condition/ValueCondition.h"

#include <array>
#include <cstdint>
#include <string>

namespace brennix::world {

class Unit;
class UnitType;

// The "unit" group: tests one unit. The unit on a tile (none: false), an encounter's own unit
// and a weapon's unit (none: false) arrive as that unit. Its leaves answer units; the action
// leaves also answer actions by name. p below is the asking player.
class UnitConditions : public Conditions {
public:
    using Conditions::Conditions;

    void deserializeNode(const Node& node) override;

    using Conditions::matchesUnit;
    bool matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesWeapon(const WeaponConditionParameters& parameters, const Player* askingPlayer) const override;

    // The trait names that are also upgrades a player may unlock for its units, in the order
    // the missing-boon test and the random boon walk them.
    static const std::array<const char*, 6>& getBoons();
    // The one boon the walks skip.
    static constexpr const char* skippedBoon = "EclipseHalvorenites/Bloated";

    // The unit's action list holds an action of the name; an action of the name matches too.
    class ActionCondition : public Condition {
    public:
        using Condition::Condition;
        void deserializeNode(const Node& node) override;
        bool matchesAction(const ActionConditionParameters& parameters, const Player* askingPlayer) const override;
        bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
        const std::string& getName() const { return name; }

    protected:
        std::string name;
    };

    // The named action is usable now (not exhausted, and affordable); false without it.
    class AvailableActionCondition : public ActionCondition {
    public:
        using ActionCondition::ActionCondition;
        bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // The named action is exhausted (no charges, or cooldown running) / is not; false without it.
    class CooldownActionCondition : public ActionCondition {
    public:
        using ActionCondition::ActionCondition;
        bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
    };
    class NoCooldownActionCondition : public ActionCondition {
    public:
        using ActionCondition::ActionCondition;
        bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // The unit's type is (NoTypeCondition: is not) the type read.
    class TypeCondition : public Condition {
    public:
        using Condition::Condition;
        void deserializeNode(const Node& node) override;
        bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
        // Asserts "unitType".
        const UnitType& getUnitType() const;

    private:
        const UnitType* unitType = nullptr;
    };
    class NoTypeCondition : public TypeCondition {
    public:
        using TypeCondition::TypeCondition;
        bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // The unit's current order is an attack; NoAttackingCondition: it is not (or there is none).
    class AttackingCondition : public Condition {
    public:
        using Condition::Condition;
        bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
    };
    class NoAttackingCondition : public AttackingCondition {
    public:
        using AttackingCondition::AttackingCondition;
        bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
    };

    // The unit's token is the asking player's prefix ("Player", its id, "-") and the name read;
    // false without an asking player, as the relation leaves answer.
    class TokenCondition : public Condition {
    public:
        using Condition::Condition;
        void deserializeNode(const Node& node) override;
        bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
        const std::string& getName() const { return name; }

    private:
        std::string name;
    };

    // More enemy than allied units (the unit itself an ally) within the range of the tile.
    class EnemyMajorityInRangeCondition : public Condition {
    public:
        using Condition::Condition;
        void deserializeNode(const Node& node) override;
        bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
        std::uint32_t getRange() const { return range; }

    private:
        std::uint32_t range = 1;
    };

#define BRENNIX_UNIT_LEAF(Name, Base) \
    class Name : public Base { \
    public: \
        using Base::Base; \
        bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override; \
    };
    // p is the unit's player (false without p).
    BRENNIX_UNIT_LEAF(AffiliateCondition, Condition)
    // p is set and the unit's player calls p an ally / an enemy / not an enemy.
    BRENNIX_UNIT_LEAF(AllyCondition, Condition)
    BRENNIX_UNIT_LEAF(EnemyCondition, Condition)
    BRENNIX_UNIT_LEAF(NoEnemyCondition, Condition)
    // Hitpoints below the maximum; at or below 0.
    BRENNIX_UNIT_LEAF(DamagedCondition, Condition)
    BRENNIX_UNIT_LEAF(DestroyedCondition, Condition)
    // This turn's flags: the unit attacked, lost hitpoints to damage, moved (and their opposites).
    BRENNIX_UNIT_LEAF(AttackedThisTurnCondition, Condition)
    BRENNIX_UNIT_LEAF(NotAttackedThisTurnCondition, Condition)
    BRENNIX_UNIT_LEAF(DamagedThisTurnCondition, Condition)
    BRENNIX_UNIT_LEAF(MovedThisTurnCondition, Condition)
    BRENNIX_UNIT_LEAF(NotMovedThisTurnCondition, Condition)
    // The unit holds units under overwatch.
    BRENNIX_UNIT_LEAF(OverwatchingCondition, Condition)
    // A weapon of the unit's current attack has an active "Melee" trait.
    BRENNIX_UNIT_LEAF(FiringMeleeWeaponsCondition, Condition)
    // The unit's player has researched a boon the unit does not carry as a trait.
    BRENNIX_UNIT_LEAF(MissingBoonOfEclipseCondition, Condition)
    // A transport carries the unit.
    BRENNIX_UNIT_LEAF(TransportCondition, Condition)
    // Value leaves: remaining action points (unrounded), the carried units' remaining movement,
    // cargo slots (rounded), free, required (truncated) and taken cargo slots, hitpoints over
    // their maximum, remaining and maximum movement (rounded), support system slots.
    BRENNIX_UNIT_LEAF(ActionPointsCondition, ValueCondition)
    BRENNIX_UNIT_LEAF(CargoMovementCondition, ValueCondition)
    BRENNIX_UNIT_LEAF(CargoSlotsCondition, ValueCondition)
    BRENNIX_UNIT_LEAF(CargoSlotsFreeCondition, ValueCondition)
    BRENNIX_UNIT_LEAF(CargoSlotsRequiredCondition, ValueCondition)
    BRENNIX_UNIT_LEAF(CargoSlotsTakenCondition, ValueCondition)
    BRENNIX_UNIT_LEAF(HitpointsFractionCondition, ValueCondition)
    // Level, morale and maximum morale.
    BRENNIX_UNIT_LEAF(LevelCondition, ValueCondition)
    BRENNIX_UNIT_LEAF(MoraleCondition, ValueCondition)
    BRENNIX_UNIT_LEAF(MoraleMaxCondition, ValueCondition)
    BRENNIX_UNIT_LEAF(MovementCondition, ValueCondition)
    BRENNIX_UNIT_LEAF(MovementMaxCondition, ValueCondition)
    BRENNIX_UNIT_LEAF(SupportSystemSlotsCondition, ValueCondition)
#undef BRENNIX_UNIT_LEAF
};

// At least "count" other units within "range" of the unit's tile meet the nested conditions
// (combined by the match mode); with a count of 0, none does. The search stops at the count-th.
class UnitsInRangeCondition : public UnitConditions {
public:
    using UnitConditions::UnitConditions;

    void deserializeNode(const Node& node) override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;

    std::uint32_t getCount() const { return count; }
    std::uint32_t getRange() const { return range; }

private:
    std::uint32_t count = 1;
    std::uint32_t range = 1;
};

} // namespace brennix::world
