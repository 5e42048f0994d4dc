#include "Brennix/Scene/Weapon/ProjectileWeapon.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/Weapon.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <cmath>

namespace brennix::scene::weapon {

namespace {

// A system of the blueprint as a child of the weapon, or none when the model names none. The
// systems run after the weapons ("Parallel3"), which give them their shots and places.
template <typename T, typename... A>
std::unique_ptr<T> makeWeaponSystem(Weapon& weapon, const std::string& blueprint, A&... arguments)
{
    if (blueprint.empty()) {
        return nullptr;
    }
    ferun::scene::Scene& scene = *weapon.getScene();
    auto system = std::make_unique<T>(&scene, arguments...);
    effect::EffectBlueprints::apply(scene, *system, blueprint);
    system->clearUpdateQueues();
    system->addUpdateQueue(scene.getUpdateQueueManager().get("Parallel3"));
    weapon.add(*system);
    return system;
}

std::unique_ptr<ferun::scene::SphereParticleEmitter> makeMuzzleEmitter(ferun::scene::Scene& scene, const std::string& blueprint)
{
    auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(&scene);
    if (ferun::core::Blueprint* found = effect::EffectBlueprints::find(scene, blueprint)) {
        emitter->applyBlueprint(*found);
    }
    emitter->clearUpdateQueues();
    // A burst per volley: none until the weapon fires this muzzle.
    emitter->setShots(0);
    return emitter;
}

ferun::core::Vector scaledSize(ferun::core::Vector size, float x, float y, float z)
{
    size.x *= x;
    size.y *= y;
    size.z *= z;
    return size;
}

} // namespace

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
    projectiles = makeWeaponSystem<Projectiles>(weapon, model.getProjectilesBlueprint(), *this);
    muzzleFlashes = makeWeaponSystem<ferun::scene::SimpleParticleSystem>(weapon, model.getMuzzleFlashesBlueprint());
    directionalMuzzleFlashes =
        makeWeaponSystem<ferun::scene::SimpleParticleSystem>(weapon, model.getDirectionalMuzzleFlashesBlueprint());
    smoke = makeWeaponSystem<ferun::scene::SimpleParticleSystem>(weapon, model.getSmokeBlueprint());
    const world::Tile* own = weapon.getUnit().getUnit().findTile();
    const float distance = own != nullptr ? (opponentTile.getPosition() - own->getPosition()).getLength() : 256.0f;
    // Half a tile less: the shots leave from the member's side of its own tile.
    const float tiles = distance / 256.0f - 0.5f;
    const float streak = std::sqrt(std::max(effectScale, 0.0f));
    ferun::scene::Scene& scene = *weapon.getScene();
    for (std::size_t muzzle = 0; muzzle < weapon.getMuzzles().size(); ++muzzle) {
        auto emitter = makeMuzzleEmitter(scene, model.getProjectilesEmitterBlueprint());
        emitter->setParticleLifeTimeMin(emitter->getParticleLifeTimeMin() * tiles);
        emitter->setParticleLifeTimeMax(emitter->getParticleLifeTimeMax() * tiles);
        emitter->setParticleSizeMin(scaledSize(emitter->getParticleSizeMin(), 1.0f, streak, 1.0f));
        emitter->setParticleSizeMax(scaledSize(emitter->getParticleSizeMax(), 1.0f, streak, 1.0f));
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
            auto other = makeMuzzleEmitter(scene, *blueprint);
            const float s = effectScale;
            other->setParticleSizeMin(scaledSize(other->getParticleSizeMin(), s, s, s));
            other->setParticleSizeMax(scaledSize(other->getParticleSizeMax(), s, s, s));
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
        if (muzzle < system->getEmitters().size()) {
            ferun::scene::ParticleEmitter& emitter = *system->getEmitters()[muzzle];
            ferun::core::Matrix rotation = transformation;
            rotation[12] = 0.0f;
            rotation[13] = 0.0f;
            rotation[14] = 0.0f;
            emitter.setRotation(rotation);
            emitter.setPosition({transformation[12], transformation[13], transformation[14], 1.0f});
            emitter.updateTransformation();
        }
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
