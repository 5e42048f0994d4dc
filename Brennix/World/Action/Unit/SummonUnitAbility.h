#pragma once

#include "Brennix/World/Action/Unit/GenericUnitAbility.h"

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

#define BRENNIX_SUMMON_UNIT_ABILITY_KIND(Name, unitTypeName)                                                           \
    class Name : public SummonUnitAbility {                                                                            \
    public:                                                                                                            \
        explicit Name(World& world) : SummonUnitAbility(world, unitTypeName) {}                                       \
    };
BRENNIX_SUMMON_UNIT_ABILITY_KIND(ConstructArcspindle, "Ossurns/Arcspindle")
BRENNIX_SUMMON_UNIT_ABILITY_KIND(ConstructCarvossitCrown, "EclipseHalvorenites/CarvossitCrown")
BRENNIX_SUMMON_UNIT_ABILITY_KIND(ConstructCorlanskGunrig, "Qir/CorlanskGunrig")
BRENNIX_SUMMON_UNIT_ABILITY_KIND(ConstructHegemonStrongpoint, "Brannockhelder/HegemonStrongpoint")
BRENNIX_SUMMON_UNIT_ABILITY_KIND(ConstructVoidShieldGenerator, "Brannockhelder/VoidShieldGenerator")
BRENNIX_SUMMON_UNIT_ABILITY_KIND(LivingIncubator, "Morvrins/Chitterin")
BRENNIX_SUMMON_UNIT_ABILITY_KIND(ScarabHive, "Ossurns/GulvarenScarab")
#undef BRENNIX_SUMMON_UNIT_ABILITY_KIND

// Lays a spore mine and fires the unit's "SporeMineLauncher" alone while the order runs.
class SporeMine : public SummonUnitAbility {
public:
    explicit SporeMine(World& world);

    void begin() override;
    void end() override;
};

} // namespace brennix::world::action
