#pragma once

#include "Ferun/Scene/SphereParticleEmitter.h"

namespace brennix::world {
class WeaponModel;
class WeaponType;
} // namespace brennix::world

namespace brennix::scene::unit {
class UnitScene;
}

namespace brennix::scene::effect {

// A sphere emitter whose particles sit on the terrain under the point the sphere gives them,
// raised by the sphere's own height. For a weapon its volume grows with the weapon's effect
// scale, and a model that displaces its explosions lowers each one by a tenth of its height.
class GroundExplosionsEmitter : public ferun::scene::SphereParticleEmitter {
public:
    explicit GroundExplosionsEmitter(const unit::UnitScene& scene);
    // The type's model is required ("weaponModel"); its "explosionsEmitterBlueprint" is applied.
    GroundExplosionsEmitter(const unit::UnitScene& scene, const world::WeaponType& type);
    // The type's damage with a model of the weapon's own (a unit type may dress its weapon anew).
    GroundExplosionsEmitter(const unit::UnitScene& scene, const world::WeaponType& type, const world::WeaponModel* model);

    void initializeParticle(ferun::scene::Particle& particle) override;

private:
    const unit::UnitScene& scene;
    const world::WeaponModel* weaponModel = nullptr;
};

} // namespace brennix::scene::effect
