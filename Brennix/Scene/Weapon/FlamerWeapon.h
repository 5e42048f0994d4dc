#pragma once

#include "Brennix/Scene/Weapon/Weapon.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <memory>

namespace brennix::world {
class FlamerWeaponModel;
}

namespace brennix::scene::weapon {

// A weapon that pours out flame from its muzzles for as long as it fires, once its start delay
// is over. Its volleys only sound: the flame strikes nothing of its own and leaves no explosion.
class FlamerWeapon : public Weapon {
public:
    class Effects : public Weapon::Effects {
    public:
        // Asserts "!model.getFlamesBlueprint().empty()" and the emitter's likewise. The flames
        // wait, emitting nothing, until the effects begin.
        Effects(FlamerWeapon& weapon, const world::FlamerWeaponModel& model);
        ~Effects() override;

        void begin() override;
        // The flames already out burn on to the end of their lives.
        void end() override;
        void fireMuzzle(std::uint32_t muzzle) override { static_cast<void>(muzzle); }
        void setMuzzleTransformation(std::uint32_t muzzle, const ferun::core::Matrix& transformation) override;
        bool isDeletable() const override;

        ferun::scene::SimpleParticleSystem& getFlames() const { return *flames; }

    private:
        std::unique_ptr<ferun::scene::SimpleParticleSystem> flames;
    };

    FlamerWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::FlamerWeaponModel& model);

    std::unique_ptr<Weapon::Effects> createEffects() override;

private:
    const world::FlamerWeaponModel& flamerModel;
};

} // namespace brennix::scene::weapon
