#pragma once

#include "Brennix/Scene/Weapon/Weapon.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <memory>

namespace brennix::world {
class ProjectileWeaponModel;
}

namespace brennix::scene::weapon {

// A weapon whose shots are streaks that fly from its muzzles to the aim point and strike there:
// each strike is a ground explosion near the aim point and a kinetic hit on the nearest member.
// Flashes, directional flashes and smoke at the muzzles come with it when the model names them.
class ProjectileWeapon : public Weapon {
public:
    class Effects;

    // The flying shots: each one that comes to the end of its life this update strikes.
    class Projectiles : public ferun::scene::SimpleParticleSystem {
    public:
        Projectiles(ferun::scene::Scene* scene, Effects& effects);
        void onParticlesEmitted(double frameTime) override;

        // Strikes so far, for the frame's measure of what was kept.
        std::size_t getStrikes() const { return strikes; }

    private:
        Effects& effects;
        std::size_t strikes = 0;
    };

    // One emitter per muzzle in each system, in muzzle order.
    class Effects : public Weapon::Effects {
    public:
        // Asserts "!model.getProjectilesBlueprint().empty()" and the emitter's likewise; the
        // shots live a blueprint lifetime per tile of distance, less half a tile.
        Effects(ProjectileWeapon& weapon, const world::ProjectileWeaponModel& model);
        ~Effects() override;

        // One burst from the muzzle's emitter of every system; a muzzle beyond the emitters
        // asserts "projectiles->getEmitters().size() > muzzleID" with the unit's and the
        // weapon's names.
        void fireMuzzle(std::uint32_t muzzleID) override;
        void setMuzzleTransformation(std::uint32_t muzzle, const ferun::core::Matrix& transformation) override;
        bool isDeletable() const override;

        Projectiles& getProjectiles() const { return *projectiles; }
        ferun::scene::SimpleParticleSystem* getMuzzleFlashes() const { return muzzleFlashes.get(); }
        ferun::scene::SimpleParticleSystem* getSmoke() const { return smoke.get(); }

    private:
        // The present systems, projectiles first.
        std::vector<ferun::scene::ParticleSystem*> getSystems() const;

        std::unique_ptr<ferun::scene::SimpleParticleSystem> directionalMuzzleFlashes;
        std::unique_ptr<ferun::scene::SimpleParticleSystem> muzzleFlashes;
        std::unique_ptr<Projectiles> projectiles;
        std::unique_ptr<ferun::scene::SimpleParticleSystem> smoke;
        ProjectileWeapon& weapon;
    };

    ProjectileWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::ProjectileWeaponModel& model);

    std::unique_ptr<Weapon::Effects> createEffects() override;

private:
    const world::ProjectileWeaponModel& projectileModel;
};

} // namespace brennix::scene::weapon
