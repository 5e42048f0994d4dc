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

// Turns a world weapon's model into the scene weapon of its kind. The kinds whose visuals are
// not built yet (beams, flamers, grenades, missiles, explosives, power glows) show as a plain
// weapon: their mesh and their fire sound, no shots.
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
