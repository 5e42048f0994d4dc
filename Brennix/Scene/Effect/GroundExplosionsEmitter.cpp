#include "Brennix/Scene/Effect/GroundExplosionsEmitter.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/Scene.h"

namespace brennix::scene::effect {

GroundExplosionsEmitter::GroundExplosionsEmitter(const unit::UnitScene& scene)
    : ferun::scene::SphereParticleEmitter(&scene.getComponentScene()), scene(scene)
{
}

GroundExplosionsEmitter::GroundExplosionsEmitter(const unit::UnitScene& scene, const world::WeaponType& type)
    : GroundExplosionsEmitter(scene, type, type.getModel())
{
}

GroundExplosionsEmitter::GroundExplosionsEmitter(const unit::UnitScene& scene, const world::WeaponType& type,
                                                 const world::WeaponModel* model)
    : GroundExplosionsEmitter(scene)
{
    weaponModel = model;
    FERUN_ASSERT(weaponModel);
    if (!weaponModel->getExplosionsEmitterBlueprint().empty()) {
        EffectBlueprints::apply(scene.getComponentScene(), *this, weaponModel->getExplosionsEmitterBlueprint());
    }
    const float effectScale = GroundExplosions::getEffectScale(type, *weaponModel);
    ferun::core::Vector minimum = getEmissionVolumeMin();
    ferun::core::Vector maximum = getEmissionVolumeMax();
    minimum.x *= effectScale;
    minimum.y *= effectScale;
    minimum.z *= effectScale;
    maximum.x *= effectScale;
    maximum.y *= effectScale;
    maximum.z *= effectScale;
    setEmissionVolumeMin(minimum);
    setEmissionVolumeMax(maximum);
}

void GroundExplosionsEmitter::initializeParticle(ferun::scene::Particle& particle)
{
    ferun::scene::SphereParticleEmitter::initializeParticle(particle);
    particle.position.z += scene.getHeight(particle.position.x, particle.position.y);
    particle.position.w = 1.0f;
    if (weaponModel != nullptr && weaponModel->isDisplaceExplosions()) {
        particle.position.y -= 0.1f * particle.size.y;
        particle.position.z -= 0.1f * particle.size.y;
    }
}

} // namespace brennix::scene::effect
