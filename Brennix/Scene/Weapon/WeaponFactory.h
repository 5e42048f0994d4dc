#pragma once

#include "Brennix/World/Model/WeaponModelFactory.h"

#include <memory>

namespace brennix::world {
class Weapon;
}

namespace brennix::scene::unit {
class Unit;
}

namespace brennix::scene::weapon {

class Weapon;

// Turns a world weapon's model into the scene weapon of its kind: a plain weapon (its mesh and
// its fire sound), projectiles, a power glow, missiles, grenades, a flamer, a charge or beams.
class WeaponFactory : public world::WeaponModelFactory {
public:
    // The visual of the weapon for the member; the weapon's type must have a model.
    std::unique_ptr<Weapon> build(unit::Unit& member, const world::Weapon& weapon);

    void create(const world::WeaponModel& model) override;
    void create(const world::ProjectileWeaponModel& model) override;
    void create(const world::PowerWeaponModel& model) override;
    void create(const world::MissileWeaponModel& model) override;
    void create(const world::GrenadeWeaponModel& model) override;
    void create(const world::FlamerWeaponModel& model) override;
    void create(const world::ExplosiveWeaponModel& model) override;
    void create(const world::BeamWeaponModel& model) override;

private:
    // Asserts "object".
    const world::Weapon& getObject() const;

    unit::Unit* parent = nullptr;
    const world::Weapon* object = nullptr;
    std::unique_ptr<Weapon> result;
};

} // namespace brennix::scene::weapon
