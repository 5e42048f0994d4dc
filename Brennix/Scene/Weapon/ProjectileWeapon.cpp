#include "Brennix/Scene/Weapon/ProjectileWeapon.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <cmath>

namespace brennix::scene::weapon {

ProjectileWeapon::Projectiles::Projectiles(ferun::scene::Scene* scene, Effects& effects)
    : ferun::scene::SimpleParticleSystem(scene), effects(effects)
{
}

void ProjectileWeapon::Projectiles::onParticlesEmitted(double frameTime)
{
    ferun::scene::SimpleParticleSystem::onParticlesEmitted(frameTime);
    const auto step = static_cast<float>(frameTime);
    for (const ferun::scene::Particle& particle : getParticles()) {
        if (particle.age + step >= particle.lifetime) {
            ++strikes;
            effects.addExplosionNearTarget();
            effects.impactNearest(particle.position, false);
        }
    }
}

ProjectileWeapon::Effects::Effects(ProjectileWeapon& weapon, const world::ProjectileWeaponModel& model)
    : Weapon::Effects(weapon), weapon(weapon)
{
    FERUN_ASSERT(!model.getProjectilesBlueprint().empty());
    FERUN_ASSERT(!model.getProjectilesEmitterBlueprint().empty());
    projectiles = makeSystem<Projectiles>(weapon, model.getProjectilesBlueprint(), *this);
    muzzleFlashes = makeSystem<ferun::scene::SimpleParticleSystem>(weapon, model.getMuzzleFlashesBlueprint());
    directionalMuzzleFlashes =
        makeSystem<ferun::scene::SimpleParticleSystem>(weapon, model.getDirectionalMuzzleFlashesBlueprint());
    smoke = makeSystem<ferun::scene::SimpleParticleSystem>(weapon, model.getSmokeBlueprint());
    const float distance = getTileDistance(weapon);
    // Half a tile less: the shots leave from the member's side of its own tile.
    const float tiles = distance / 256.0f - 0.5f;
    const float streak = std::sqrt(std::max(effectScale, 0.0f));
    ferun::scene::Scene& scene = *weapon.getScene();
    for (std::size_t muzzle = 0; muzzle < weapon.getMuzzles().size(); ++muzzle) {
        auto emitter = makeEmitter(scene, model.getProjectilesEmitterBlueprint(), true);
        emitter->setParticleLifeTimeMin(emitter->getParticleLifeTimeMin() * tiles);
        emitter->setParticleLifeTimeMax(emitter->getParticleLifeTimeMax() * tiles);
        emitter->setParticleSizeMin(scaleSize(emitter->getParticleSizeMin(), 1.0f, streak, 1.0f));
        emitter->setParticleSizeMax(scaleSize(emitter->getParticleSizeMax(), 1.0f, streak, 1.0f));
        projectiles->addEmitter(std::move(emitter));
        const std::pair<ferun::scene::SimpleParticleSystem*, const std::string*> others[] = {
            {muzzleFlashes.get(), &model.getMuzzleFlashesEmitterBlueprint()},
            {directionalMuzzleFlashes.get(), &model.getDirectionalMuzzleFlashesEmitterBlueprint()},
            {smoke.get(), &model.getSmokeEmitterBlueprint()},
        };
        for (const auto& [system, blueprint] : others) {
            if (system == nullptr) {
                continue;
            }
            auto other = makeEmitter(scene, *blueprint, true);
            const float s = effectScale;
            other->setParticleSizeMin(scaleSize(other->getParticleSizeMin(), s, s, s));
            other->setParticleSizeMax(scaleSize(other->getParticleSizeMax(), s, s, s));
            other->setParticleVelocityMin(other->getParticleVelocityMin() * s);
            other->setParticleVelocityMax(other->getParticleVelocityMax() * s);
            system->addEmitter(std::move(other));
        }
    }
}

ProjectileWeapon::Effects::~Effects()
{
    smoke.reset();
    directionalMuzzleFlashes.reset();
    muzzleFlashes.reset();
    projectiles.reset();
}

std::vector<ferun::scene::ParticleSystem*> ProjectileWeapon::Effects::getSystems() const
{
    std::vector<ferun::scene::ParticleSystem*> systems{projectiles.get()};
    for (ferun::scene::ParticleSystem* system :
         {static_cast<ferun::scene::ParticleSystem*>(muzzleFlashes.get()), static_cast<ferun::scene::ParticleSystem*>(directionalMuzzleFlashes.get()),
          static_cast<ferun::scene::ParticleSystem*>(smoke.get())}) {
        if (system != nullptr) {
            systems.push_back(system);
        }
    }
    return systems;
}

void ProjectileWeapon::Effects::fireMuzzle(std::uint32_t muzzleID)
{
    FERUN_ASSERT_MSG(projectiles->getEmitters().size() > muzzleID,
                     weapon.getUnit().getUnit().getName() + " - " + weapon.getWeapon().getName());
    for (ferun::scene::ParticleSystem* system : getSystems()) {
        system->getEmitters()[muzzleID]->setShots(1);
    }
}

void ProjectileWeapon::Effects::setMuzzleTransformation(std::uint32_t muzzle, const ferun::core::Matrix& transformation)
{
    for (ferun::scene::ParticleSystem* system : getSystems()) {
        placeEmitter(system, muzzle, transformation);
    }
}

bool ProjectileWeapon::Effects::isDeletable() const
{
    for (ferun::scene::ParticleSystem* system : getSystems()) {
        if (!system->isDeletable()) {
            return false;
        }
    }
    return Weapon::Effects::isDeletable();
}

ProjectileWeapon::ProjectileWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::ProjectileWeaponModel& model)
    : Weapon(unit, weapon, model), projectileModel(model)
{
}

std::unique_ptr<Weapon::Effects> ProjectileWeapon::createEffects()
{
    return std::make_unique<Effects>(*this, projectileModel);
}

} // namespace brennix::scene::weapon
