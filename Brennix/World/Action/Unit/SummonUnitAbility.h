#pragma once

#include "Brennix/World/Action/Unit/GenericUnitAbility.h"
#include "Brennix/World/Action/Unit/UnitAbilityKinds.h"

#include <string>

namespace brennix::world {
class UnitType;
}

namespace brennix::world::action {

// An ability bound to the one unit type it brings onto the map (its areas' effects place the
// unit); the type is what a computer player weighs it by.
class SummonUnitAbility : public GenericUnitAbility {
public:
    // The type by name. A game without the type (its faction's data is not installed) still
    // reads the ability; it is then worth nothing to a computer player.
    SummonUnitAbility(World& world, const std::string& unitTypeName);

    // Asserts "unitType".
    const UnitType& getUnitType() const;
    // What the unit type's strategy modifiers are worth to the player, times the player's want
    // of the type; 0 below 0.5 and without the type. The target is not read.
    double getScore(const Tile* targetTile) const override;

private:
    const UnitType* unitType;
};

// The table's summons, each of the unit type its line names.
#define BRENNIX_SUMMON_UNIT_ABILITY_CLASS(Name, unitTypeName)                                                          \
    class Name : public SummonUnitAbility {                                                                            \
    public:                                                                                                            \
        explicit Name(World& world) : SummonUnitAbility(world, unitTypeName) {}                                       \
    };
#define BRENNIX_SUMMON_UNIT_ABILITY_KIND(Class, key, Form, ...)                                                        \
    BRENNIX_UNIT_ABILITY_CLASS(Form, BRENNIX_NO_ACTION_KIND_CLASS, BRENNIX_NO_ACTION_KIND_CLASS,                       \
                               BRENNIX_NO_ACTION_KIND_CLASS, BRENNIX_SUMMON_UNIT_ABILITY_CLASS)                        \
    (Class __VA_OPT__(, ) __VA_ARGS__)
BRENNIX_UNIT_ABILITY_KINDS(BRENNIX_SUMMON_UNIT_ABILITY_KIND)
#undef BRENNIX_SUMMON_UNIT_ABILITY_KIND
#undef BRENNIX_SUMMON_UNIT_ABILITY_CLASS

// Lays a spore mine and fires the unit's "SporeMineLauncher" alone while the order runs.
class SporeMine : public SummonUnitAbility {
public:
    explicit SporeMine(World& world);

    void begin() override;
    void end() override;
};

} // namespace brennix::world::action
