#pragma once

#include "Brennix/World/Effect/UnitEffect.h"

namespace brennix::world {
class WeaponType;

// Strikes the unit with a weapon of the type ("weapon"): the weapon of the unit behind the
// modifier, or, through a trait, a weapon of nobody that strikes from the unit's own tile.
class WeaponDamageEffect : public UnitEffect {
public:
    using UnitEffect::UnitEffect;

    void deserializeNode(const Node& node) override;
    void affect(Unit& unit, const ModifierParameters& parameters) const override;
    using UnitEffect::affect;
    std::unique_ptr<Weapon> createWeapon(const ModifierParameters& parameters) const override;
    // The weapon's figures; building the weapon leaves nothing behind in the world.
    std::string getDescription(const ModifierParameters& parameters) const override;

    // Asserts "weaponType".
    const WeaponType& getWeaponType() const;

private:
    const WeaponType* weaponType = nullptr;
};

} // namespace brennix::world
