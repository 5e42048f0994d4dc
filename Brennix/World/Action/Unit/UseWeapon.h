#pragma once

#include "Brennix/World/Action/Unit/UnitActionKinds.h"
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

// The table's kinds that fire one weapon (the form Weapon), and those named and described as the
// action type, whatever their weapon (OwnTextWeapon).
#define BRENNIX_USE_WEAPON_CLASS(Name)                                                                                 \
    class Name : public UseWeapon {                                                                                    \
    public:                                                                                                            \
        using UseWeapon::UseWeapon;                                                                                    \
    };
#define BRENNIX_OWN_TEXT_WEAPON_CLASS(Name)                                                                            \
    class Name : public UseWeapon {                                                                                    \
    public:                                                                                                            \
        using UseWeapon::UseWeapon;                                                                                    \
                                                                                                                       \
    protected:                                                                                                         \
        bool usesOwnTexts() const override { return true; }                                                           \
    };
#define BRENNIX_USE_WEAPON_KIND(Class, key, Form)                                                                      \
    BRENNIX_UNIT_ACTION_CLASS(Form, BRENNIX_USE_WEAPON_CLASS, BRENNIX_OWN_TEXT_WEAPON_CLASS)(Class)
BRENNIX_UNIT_ACTION_KINDS(BRENNIX_USE_WEAPON_KIND)
#undef BRENNIX_USE_WEAPON_KIND
#undef BRENNIX_OWN_TEXT_WEAPON_CLASS
#undef BRENNIX_USE_WEAPON_CLASS

// A shield that the computer players raise only among strong allies.
class SerpentShield : public UseWeapon {
public:
    using UseWeapon::UseWeapon;
};

} // namespace brennix::world::action
