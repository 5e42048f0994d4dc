#pragma once

#include "Brennix/Scene/Weapon/Weapon.h"

#include <memory>

namespace brennix::world {
class ExplosiveWeaponModel;
}

namespace brennix::scene::weapon {

// A charge that goes off where the firing member stands: each muzzle of a volley adds one
// ground explosion there. Without muzzles it never goes off.
class ExplosiveWeapon : public Weapon {
public:
    class Effects : public Weapon::Effects {
    public:
        // Asserts "!model.getExplosionsBlueprint().empty()", then the emitter's likewise.
        Effects(ExplosiveWeapon& weapon, const world::ExplosiveWeaponModel& model);

        void fireMuzzle(std::uint32_t muzzle) override;
        void setMuzzleTransformation(std::uint32_t muzzle, const ferun::core::Matrix& transformation) override
        {
            static_cast<void>(muzzle);
            static_cast<void>(transformation);
        }

        const ferun::core::Vector& getPosition() const { return position; }

    private:
        // The member's place as the charge was set.
        ferun::core::Vector position;
    };

    ExplosiveWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::ExplosiveWeaponModel& model);

    std::unique_ptr<Weapon::Effects> createEffects() override;

private:
    const world::ExplosiveWeaponModel& explosiveModel;
};

} // namespace brennix::scene::weapon
