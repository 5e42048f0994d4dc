#pragma once

#include "Brennix/Scene/Weapon/Weapon.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class PowerWeaponModel;
}

namespace ferun::video {
class Material;
}

namespace brennix::scene::weapon {

// A blade or fist wrapped in a glow for the weapon's whole life: a particle system that fills a
// named box of the mesh and, when the model names a bone, follows that bone as the weapon moves.
// It fires no shots: its volleys only sound and, in melee, land their hit.
class PowerWeapon : public Weapon {
public:
    // Asserts "!model.getEffectEmitterBlueprint().empty()" when the model names a glow, "box"
    // for a box the mesh lacks and "effectBoneID != -1" for a bone it lacks.
    PowerWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::PowerWeaponModel& model);
    // The portrait's material goes to the video's deletion queue: frames in flight may use it.
    ~PowerWeapon() override;

    // The muzzles, then the glow onto its bone.
    void updateMuzzles() override;

    ferun::scene::SimpleParticleSystem* getEffect() const { return effect.get(); }
    std::int32_t getEffectBoneID() const { return effectBoneID; }

private:
    std::unique_ptr<ferun::scene::SimpleParticleSystem> effect;
    std::int32_t effectBoneID = -1;
    std::unique_ptr<ferun::video::Material> portraitMaterial;
};

} // namespace brennix::scene::weapon
