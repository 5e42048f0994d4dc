#pragma once

#include "Brennix/Scene/Weapon/Weapon.h"

#include <memory>
#include <vector>

namespace brennix::world {
class GrenadeWeaponModel;
}

namespace brennix::scene::weapon {

// A weapon that lobs a grenade model from its muzzle on a high arc to a spot near the aim point,
// where it lands as a ground explosion and a heat hit on the nearest member.
class GrenadeWeapon : public Weapon {
public:
    struct Grenade {
        float duration = 0.0f;
        std::unique_ptr<ferun::scene::AnimatedModel> model;
        // Start, apex and end of the arc.
        std::vector<ferun::core::Vector> path;
        float elapsed = 0.0f;
    };

    // The grenades in flight hang on the opponent's tile: they neither move with the member nor
    // end with it once the firing is over.
    class Effects : public Weapon::Effects {
    public:
        Effects(GrenadeWeapon& weapon, const world::GrenadeWeaponModel& model);
        ~Effects() override;

        // Hangs the effects on the opponent's tile, where the grenades still in flight land.
        void end() override;
        // Throws one grenade from the muzzle.
        void fireMuzzle(std::uint32_t muzzle) override;
        void setMuzzleTransformation(std::uint32_t muzzle, const ferun::core::Matrix& transformation) override;
        // Moves or lands every grenade.
        void update(double frameTime) override;
        bool isDeletable() const override;

        const std::vector<Grenade>& getGrenades() const { return grenades; }

        // A second a tile and a quarter, at least half a second and at most three quarters.
        static float getDuration(float distance);

    private:
        std::vector<Grenade> grenades;
        std::vector<ferun::core::Matrix> muzzleTransformations;
        GrenadeWeapon& weapon;
        const world::GrenadeWeaponModel& model;
    };

    GrenadeWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::GrenadeWeaponModel& model);

    std::unique_ptr<Weapon::Effects> createEffects() override;

private:
    const world::GrenadeWeaponModel& grenadeModel;
};

} // namespace brennix::scene::weapon
