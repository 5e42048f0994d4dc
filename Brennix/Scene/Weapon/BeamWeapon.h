#pragma once

#include "Brennix/Scene/Weapon/Weapon.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class BeamWeaponModel;
}

namespace brennix::scene::weapon {

// A weapon whose shots are beams stretched from its muzzles to the aim point: each beam burns
// the target halfway through its life, with a ground explosion near the aim point and a heat hit
// on the nearest member. A flash at the muzzle comes with it when the model names one.
class BeamWeapon : public Weapon {
public:
    class Effects;

    // The beams: each one that passes half its life this update strikes.
    class Beams : public ferun::scene::SimpleParticleSystem {
    public:
        Beams(ferun::scene::Scene* scene, Effects& effects);
        void onParticlesEmitted(double frameTime) override;

        std::size_t getStrikes() const { return strikes; }

    private:
        Effects& effects;
        std::size_t strikes = 0;
    };

    // One emitter per muzzle in each system, in muzzle order.
    class Effects : public Weapon::Effects {
    public:
        // Asserts "!model.getBeamsBlueprint().empty()" and the emitter's likewise, and the
        // flashes' emitter when the model names flashes. A beam spans the distance in tiles.
        Effects(BeamWeapon& weapon, const world::BeamWeaponModel& model);
        ~Effects() override;

        // The muzzle's beam emitter gets the model's "emitterShots", its flash one.
        void fireMuzzle(std::uint32_t muzzle) override;
        void setMuzzleTransformation(std::uint32_t muzzle, const ferun::core::Matrix& transformation) override;
        bool isDeletable() const override;

        Beams& getBeams() const { return *beams; }
        ferun::scene::SimpleParticleSystem* getMuzzleFlashes() const { return muzzleFlashes.get(); }

    private:
        std::unique_ptr<Beams> beams;
        std::int32_t beamShots;
        std::unique_ptr<ferun::scene::SimpleParticleSystem> muzzleFlashes;
    };

    BeamWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::BeamWeaponModel& model);

    std::unique_ptr<Weapon::Effects> createEffects() override;

private:
    const world::BeamWeaponModel& beamModel;
};

} // namespace brennix::scene::weapon
