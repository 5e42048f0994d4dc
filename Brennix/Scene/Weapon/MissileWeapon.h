#pragma once

#include "Brennix/Scene/Weapon/Weapon.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {
class MissileWeaponModel;
}

namespace brennix::scene::weapon {

// A weapon that launches a missile model from its muzzle, turning along a curve that leaves
// along the muzzle and stays above the target, with an exhaust flame and a smoke trail that
// grow at launch; it lands as a ground explosion and a heat hit on the nearest member.
class MissileWeapon : public Weapon {
public:
    struct Missile {
        // Owned by the exhaust system, as the smoke emitter is by the smoke.
        ferun::scene::ParticleEmitter* exhaustEmitter = nullptr;
        // The missile mesh's ".Exhaust"; -1 without one, and the flame leaves from its origin.
        std::int32_t exhaustBoneID = -1;
        ferun::core::Vector exhaustSizeMax;
        ferun::core::Vector exhaustSizeMin;
        float duration = 0.0f;
        std::unique_ptr<ferun::scene::AnimatedModel> model;
        // Start, the point the launch aims through, end.
        std::vector<ferun::core::Vector> path;
        float elapsed = 0.0f;
        ferun::scene::ParticleEmitter* smokeEmitter = nullptr;
        ferun::core::Vector smokeSizeMax;
        ferun::core::Vector smokeSizeMin;
    };

    // The missiles and their particle systems hang on the opponent's tile: they neither move
    // with the member nor end with it once the firing is over.
    class Effects : public Weapon::Effects {
    public:
        // Asserts "!weapon.getModel().getSmokeBlueprint().empty()", then the smoke emitter's.
        Effects(MissileWeapon& weapon, const world::MissileWeaponModel& model);
        ~Effects() override;

        // Hangs the effects on the opponent's tile, where the missiles still in flight land.
        void end() override;
        void fireMuzzle(std::uint32_t muzzle) override;
        void setMuzzleTransformation(std::uint32_t muzzle, const ferun::core::Matrix& transformation) override;
        void update(double frameTime) override;
        bool isDeletable() const override;

        const std::vector<Missile>& getMissiles() const { return missiles; }
        ferun::scene::SimpleParticleSystem& getExhaust() const { return *exhaust; }
        ferun::scene::SimpleParticleSystem& getSmoke() const { return *smoke; }

        // The distance over 768 times the scale, at least half a second and at most one and a half.
        static float getDuration(float distance, float scale);
        // Start, a point along the launch direction and never below a height over the end that
        // grows with the distance, end.
        static std::vector<ferun::core::Vector> getPath(const ferun::core::Vector& start, const ferun::core::Vector& direction,
                                                        const ferun::core::Vector& end);
        // 2 at launch, falling to 1 at a quarter second.
        static float getGrowth(float elapsed) { return elapsed >= 0.25f ? 1.0f : 2.0f - 4.0f * elapsed; }

    private:
        void fly(Missile& missile) const;

        std::unique_ptr<ferun::scene::SimpleParticleSystem> exhaust;
        std::vector<Missile> missiles;
        std::vector<ferun::core::Matrix> muzzleTransformations;
        std::unique_ptr<ferun::scene::SimpleParticleSystem> smoke;
        MissileWeapon& weapon;
        const world::MissileWeaponModel& model;
    };

    MissileWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::MissileWeaponModel& model);

    std::unique_ptr<Weapon::Effects> createEffects() override;
    const world::MissileWeaponModel& getModel() const { return missileModel; }

private:
    const world::MissileWeaponModel& missileModel;
};

} // namespace brennix::scene::weapon
