#pragma once

#include "Brennix/World/Action/Unit/WeaponAction.h"

namespace brennix::world::action {

// Fires the bound weapon alone at a target: grenades, special shots, breath weapons.
class UseWeapon : public WeaponAction {
public:
    explicit UseWeapon(World& world);

    // fire(), then the unit pays.
    void begin() override;
    // The combat's end (the attack's).
    void end() override;
    // The target value by the bound weapon's damage alone; 0 without a unit there; asserts
    // "targetTile".
    double getScore(const Tile* targetTile) const override;
    // Farther than the weapon's RangeMin and at most its RangeMax (1 for 0); none for an
    // unbounded weapon.
    std::vector<Tile*> getTargetTiles() const override;
    bool isAttack() const override { return true; }
    bool isWeaponAttack() const override { return true; }
    bool isValid(const Tile* targetTile) const override;
    // Only a free action (no required action points) with at most one turn of cooldown.
    bool isValidForOverwatch(const Tile* targetTile) const override;

    // A combat on the order's target with the bound weapon only, while the action holds it.
    void fire();
    void holdWeapon() const;
    void releaseWeapon() const;
};

// The factory's kinds that fire one weapon.
#define BRENNIX_USE_WEAPON_KIND(Name)                                                                                  \
    class Name : public UseWeapon {                                                                                    \
    public:                                                                                                            \
        using UseWeapon::UseWeapon;                                                                                    \
    };
BRENNIX_USE_WEAPON_KIND(DestroyerBlades)
BRENNIX_USE_WEAPON_KIND(EldritchStorm)
BRENNIX_USE_WEAPON_KIND(FlameBreath)
BRENNIX_USE_WEAPON_KIND(Frazzle)
BRENNIX_USE_WEAPON_KIND(FrizzBomb)
BRENNIX_USE_WEAPON_KIND(HeavyBombClusters)
BRENNIX_USE_WEAPON_KIND(LifeLeech)
BRENNIX_USE_WEAPON_KIND(MoltenBeam)
BRENNIX_USE_WEAPON_KIND(PsychicMaelstrom)
BRENNIX_USE_WEAPON_KIND(RollOverThem)
BRENNIX_USE_WEAPON_KIND(SeismicAssault)
BRENNIX_USE_WEAPON_KIND(SensoryOverload)
BRENNIX_USE_WEAPON_KIND(SkyOfFallingStars)
BRENNIX_USE_WEAPON_KIND(Stomp)
BRENNIX_USE_WEAPON_KIND(ThrowGrenade)
BRENNIX_USE_WEAPON_KIND(TransdimensionalThunderbolt)
#undef BRENNIX_USE_WEAPON_KIND

// The kinds named and described as the action type, whatever their weapon.
#define BRENNIX_OWN_TEXT_WEAPON_KIND(Name)                                                                             \
    class Name : public UseWeapon {                                                                                    \
    public:                                                                                                            \
        using UseWeapon::UseWeapon;                                                                                    \
                                                                                                                       \
    protected:                                                                                                         \
        bool usesOwnTexts() const override { return true; }                                                           \
    };
BRENNIX_OWN_TEXT_WEAPON_KIND(ExaltedStrike)
BRENNIX_OWN_TEXT_WEAPON_KIND(PowerStrike)
BRENNIX_OWN_TEXT_WEAPON_KIND(PreciseShot)
BRENNIX_OWN_TEXT_WEAPON_KIND(VoidStrike)
BRENNIX_OWN_TEXT_WEAPON_KIND(Wireappendage)
#undef BRENNIX_OWN_TEXT_WEAPON_KIND

// A shield that the computer players raise only among strong allies.
class SerpentShield : public UseWeapon {
public:
    using UseWeapon::UseWeapon;
};

} // namespace brennix::world::action
