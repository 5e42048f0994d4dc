#pragma once

#include "Brennix/World/Action/UnitAction.h"

namespace brennix::world::action {

// The base of the data-driven unit abilities. A passive ability keeps an aura: the areas of its
// first begin target act around its unit, renewed by taking off every trait the ability made and
// applying them again. An active one applies its begin targets' areas when it begins and its end
// targets' areas when it ends, and every actor an area reaches hears of it.
class GenericUnitAbility : public UnitAction {
public:
    explicit GenericUnitAbility(World& world);

    void applyUnitModifiers() override;
    void applyTileModifiers() override;
    void removeUnitModifiers() override;
    void removeTileModifiers() override;
    // The begin targets' areas act, then the unit pays.
    void begin() override;
    // The unit's own tile when none is given.
    bool canBegin(const Tile* target) const override;
    // The end targets' areas; a fight the ability caused is finished; the order ends unless the
    // unit is already disappearing.
    void end() override;
    // Only an artefact waits for orders because of an ability.
    bool isAvailable() const override;
    // Range, sight, melee reach, line of sight and conditions of the first begin target.
    bool isValid(const Tile* target) const override;
    // The affected actor's player is told (UnitUsedActionOnNotification).
    void onAffected(Actor& actor) override;
    // Switching the ability renews its aura at once.
    void setEnabled(bool next) override;

    void applyTargetAreas(const std::vector<std::unique_ptr<Target>>& targets);

private:
    // The aura acts on an authoritative world outside previews, for a passive ability only.
    bool keepsAura() const;
};

// Abilities whose whole behaviour is their data.
#define BRENNIX_UNIT_ABILITY_KIND(Name)                                                                                \
    class Name : public GenericUnitAbility {                                                                           \
    public:                                                                                                            \
        using GenericUnitAbility::GenericUnitAbility;                                                                  \
    };
BRENNIX_UNIT_ABILITY_KIND(AuraOfDiscipline)
BRENNIX_UNIT_ABILITY_KIND(MediPack)
BRENNIX_UNIT_ABILITY_KIND(Shockwave)
#undef BRENNIX_UNIT_ABILITY_KIND

} // namespace brennix::world::action
