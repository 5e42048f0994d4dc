#include "Brennix/Scene/Weapon/BeamWeapon.h"

#include "Brennix/World/Model/WeaponModel.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace brennix::scene::weapon {

BeamWeapon::Beams::Beams(ferun::scene::Scene* scene, Effects& effects)
    : ferun::scene::SimpleParticleSystem(scene), effects(effects)
{
}

void BeamWeapon::Beams::onParticlesEmitted(double frameTime)
{
    ferun::scene::SimpleParticleSystem::onParticlesEmitted(frameTime);
    const auto step = static_cast<float>(frameTime);
    for (const ferun::scene::Particle& particle : getParticles()) {
        const float half = particle.lifetime * 0.5f;
        if (particle.age < half && half <= particle.age + step) {
            ++strikes;
            effects.addExplosionNearTarget();
            effects.impactNearest(particle.position, true);
        }
    }
}

BeamWeapon::Effects::Effects(BeamWeapon& weapon, const world::BeamWeaponModel& model)
    : Weapon::Effects(weapon), beamShots(model.getEmitterShots())
{
    FERUN_ASSERT(!model.getBeamsBlueprint().empty());
    FERUN_ASSERT(!model.getBeamsEmitterBlueprint().empty());
    beams = makeSystem<Beams>(weapon, model.getBeamsBlueprint(), *this);
    if (!model.getMuzzleFlashesBlueprint().empty()) {
        FERUN_ASSERT(!model.getMuzzleFlashesEmitterBlueprint().empty());
        muzzleFlashes = makeSystem<ferun::scene::SimpleParticleSystem>(weapon, model.getMuzzleFlashesBlueprint());
    }
    const float tiles = getTileDistance(weapon) / 256.0f;
    const float root = std::sqrt(std::max(effectScale, 0.0f));
    ferun::scene::Scene& scene = *weapon.getScene();
    for (std::size_t muzzle = 0; muzzle < weapon.getMuzzles().size(); ++muzzle) {
        auto beam = makeEmitter(scene, model.getBeamsEmitterBlueprint(), true);
        beam->setParticleSizeMin(scaleSize(beam->getParticleSizeMin(), tiles, root, 1.0f));
        beam->setParticleSizeMax(scaleSize(beam->getParticleSizeMax(), tiles, root, 1.0f));
        beams->addEmitter(std::move(beam));
        if (muzzleFlashes) {
            auto flash = makeEmitter(scene, model.getMuzzleFlashesEmitterBlueprint(), true);
            flash->setParticleSizeMin(scaleSize(flash->getParticleSizeMin(), root, root, root));
            flash->setParticleSizeMax(scaleSize(flash->getParticleSizeMax(), root, root, root));
            muzzleFlashes->addEmitter(std::move(flash));
        }
    }
}

BeamWeapon::Effects::~Effects()
{
    muzzleFlashes.reset();
    beams.reset();
}

void BeamWeapon::Effects::fireMuzzle(std::uint32_t muzzle)
{
    if (muzzle < beams->getEmitters().size()) {
        beams->getEmitters()[muzzle]->setShots(beamShots);
    }
    if (muzzleFlashes && muzzle < muzzleFlashes->getEmitters().size()) {
        muzzleFlashes->getEmitters()[muzzle]->setShots(1);
    }
}

void BeamWeapon::Effects::setMuzzleTransformation(std::uint32_t muzzle, const ferun::core::Matrix& transformation)
{
    placeEmitter(beams.get(), muzzle, transformation);
    placeEmitter(muzzleFlashes.get(), muzzle, transformation);
}

bool BeamWeapon::Effects::isDeletable() const
{
    return beams->isDeletable() && (!muzzleFlashes || muzzleFlashes->isDeletable()) && Weapon::Effects::isDeletable();
}

BeamWeapon::BeamWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::BeamWeaponModel& model)
    : Weapon(unit, weapon, model), beamModel(model)
{
}

std::unique_ptr<Weapon::Effects> BeamWeapon::createEffects()
{
    return std::make_unique<Effects>(*this, beamModel);
}

} // namespace brennix::scene::weapon
