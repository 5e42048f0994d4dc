#pragma once

// A unit's own actions: its appearing and dying, attacks, weapons and movement, one line each:
// KIND(Class, "factoryKey", Form), in the order the factory registers them (a key keeps its
// place). The forward declarations, the listener's handler, the factory's key and, for the
// weapon forms, the class come from here.
//
// The forms:
//   Weapon         a UseWeapon that fires one weapon
//   OwnTextWeapon  a UseWeapon named and described as the action type, whatever its weapon
//   Own            a class in a header of its own, which the registering source includes

#define BRENNIX_UNIT_ACTION_KINDS(KIND)                                                                                \
    KIND(Activate, "activate", Own)                                                                                    \
    KIND(Die, "die", Own)                                                                                              \
    KIND(WarpIn, "warpIn", Own)                                                                                        \
    KIND(WarpOut, "warpOut", Own)                                                                                      \
    KIND(Attack, "attack", Own)                                                                                        \
    KIND(AttackBlorp, "attackBlorp", Own)                                                                              \
    KIND(CycleWeapon, "cycleWeapon", Own)                                                                              \
    KIND(CycleWeaponOnUse, "cycleWeaponOnUse", Own)                                                                    \
    KIND(DestroyerBlades, "destroyerBlades", Weapon)                                                                   \
    KIND(EldritchStorm, "eldritchStorm", Weapon)                                                                       \
    KIND(ExaltedStrike, "exaltedStrike", OwnTextWeapon)                                                                \
    KIND(FlameBreath, "flameBreath", Weapon)                                                                           \
    KIND(Frazzle, "frazzle", Weapon)                                                                                   \
    KIND(FrizzBomb, "frizzBomb", Weapon)                                                                               \
    KIND(HeavyBombClusters, "heavyBombClusters", Weapon)                                                               \
    KIND(JetCharge, "jetCharge", Own)                                                                                  \
    KIND(JumpPack, "jumpPack", Own)                                                                                    \
    KIND(Levitate, "levitate", Own)                                                                                    \
    KIND(LifeLeech, "lifeLeech", Weapon)                                                                               \
    KIND(MoltenBeam, "moltenBeam", Weapon)                                                                             \
    KIND(Move, "move", Own)                                                                                            \
    KIND(PowerStrike, "powerStrike", OwnTextWeapon)                                                                    \
    KIND(PreciseShot, "preciseShot", OwnTextWeapon)                                                                    \
    KIND(PsychicMaelstrom, "psychicMaelstrom", Weapon)                                                                 \
    KIND(RollOverThem, "rollOverThem", Weapon)                                                                         \
    KIND(SeismicAssault, "seismicAssault", Weapon)                                                                     \
    KIND(SensoryOverload, "sensoryOverload", Weapon)                                                                   \
    KIND(SerpentShield, "serpentShield", Own)                                                                          \
    KIND(SkyOfFallingStars, "skyOfFallingStars", Weapon)                                                               \
    KIND(Stomp, "stomp", Weapon)                                                                                       \
    KIND(ThrowGrenade, "throwGrenade", Weapon)                                                                         \
    KIND(ToggleWeapon, "toggleWeapon", Own)                                                                            \
    KIND(TransdimensionalThunderbolt, "transdimensionalThunderbolt", Weapon)                                           \
    KIND(UseWeapon, "useWeapon", Own)                                                                                  \
    KIND(VoidStrike, "voidStrike", OwnTextWeapon)                                                                      \
    KIND(Wireappendage, "wireappendage", OwnTextWeapon)

// BRENNIX_UNIT_ACTION_CLASS(Form, weapon, ownTextWeapon) is the class maker of a kind of the form,
// or BRENNIX_NO_ACTION_KIND_CLASS for a class of its own.
#define BRENNIX_UNIT_ACTION_CLASS(Form, weapon, ownTextWeapon) BRENNIX_UNIT_ACTION_CLASS_##Form(weapon, ownTextWeapon)
#define BRENNIX_UNIT_ACTION_CLASS_Weapon(weapon, ownTextWeapon) weapon
#define BRENNIX_UNIT_ACTION_CLASS_OwnTextWeapon(weapon, ownTextWeapon) ownTextWeapon
#define BRENNIX_UNIT_ACTION_CLASS_Own(weapon, ownTextWeapon) BRENNIX_NO_ACTION_KIND_CLASS

#define BRENNIX_NO_ACTION_KIND_CLASS(...)
