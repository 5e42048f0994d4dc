#include "Brennix/Scene/Weapon/MissileWeapon.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <algorithm>

namespace brennix::scene::weapon {

namespace {

// A mod's scale of 0 leaves a missile without axes: such a vector stays as it is.
bool normalizeIfLong(ferun::core::Vector& vector)
{
    if (!(vector.getLengthSquared() > 1e-12f)) {
        return false;
    }
    vector.normalize();
    return true;
}

ferun::core::Vector axis(const ferun::core::Matrix& matrix, int column)
{
    return {matrix[4 * column], matrix[4 * column + 1], matrix[4 * column + 2], 0.0f};
}

void setSizes(ferun::scene::ParticleEmitter& emitter, const ferun::core::Vector& low, const ferun::core::Vector& high,
              float factor)
{
    emitter.setParticleSizeMin({low.x * factor, low.y * factor, low.z * factor, low.w});
    emitter.setParticleSizeMax({high.x * factor, high.y * factor, high.z * factor, high.w});
}

// The system hangs on the tile and runs after the missiles have moved its emitters.
std::unique_ptr<ferun::scene::SimpleParticleSystem> makeTileSystem(ferun::scene::Scene& components,
                                                                   const unit::UnitScene& scene,
                                                                   const world::Tile& tile, const std::string& blueprint)
{
    auto system = std::make_unique<ferun::scene::SimpleParticleSystem>(&components);
    effect::EffectBlueprints::apply(components, *system, blueprint);
    system->clearUpdateQueues();
    system->addUpdateQueue(components.getUpdateQueueManager().get("Parallel3"));
    scene.addComponent(tile, *system, 3, false);
    return system;
}

} // namespace

MissileWeapon::Effects::Effects(MissileWeapon& weapon, const world::MissileWeaponModel& model)
    : Weapon::Effects(weapon), muzzleTransformations(weapon.getMuzzles().size()), weapon(weapon), model(model)
{
    FERUN_ASSERT(!weapon.getModel().getSmokeBlueprint().empty());
    FERUN_ASSERT(!weapon.getModel().getSmokeEmitterBlueprint().empty());
    ferun::scene::Scene& components = *getScene();
    exhaust = makeTileSystem(components, scene, opponentTile, model.getExhaustBlueprint());
    smoke = makeTileSystem(components, scene, opponentTile, model.getSmokeBlueprint());
    addUpdateQueue(components.getUpdateQueueManager().get("Parallel1"));
}

MissileWeapon::Effects::~Effects()
{
    missiles.clear();
    smoke.reset();
    exhaust.reset();
}

float MissileWeapon::Effects::getDuration(float distance, float scale)
{
    const float speed = scale * 768.0f;
    return speed > 0.0f ? std::clamp(distance / speed, 0.5f, 1.5f) : 1.5f;
}

std::vector<ferun::core::Vector> MissileWeapon::Effects::getPath(const ferun::core::Vector& start,
                                                                 const ferun::core::Vector& direction,
                                                                 const ferun::core::Vector& end)
{
    const float distance = (end - start).getLength();
    ferun::core::Vector middle = (start + direction * (0.33f * distance)) * 0.9f + end * 0.1f;
    middle.w = 1.0f;
    middle.z = std::max(middle.z, end.z + 16.0f * distance / 256.0f);
    return {start, middle, end};
}

void MissileWeapon::Effects::end() { scene.addComponent(opponentTile, *this, 3, false); }

void MissileWeapon::Effects::fireMuzzle(std::uint32_t muzzle)
{
    if (muzzle >= muzzleTransformations.size()) {
        return;
    }
    const ferun::core::Matrix world = weapon.getWorldTransformation() * muzzleTransformations[muzzle];
    const ferun::core::Vector start(world[12], world[13], world[14], 1.0f);
    ferun::core::Vector direction = axis(world, 0);
    if (!normalizeIfLong(direction)) {
        direction = ferun::core::Vector(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const ferun::core::Vector end = drawLandingPoint();
    const float scale = weapon.getUnit().getModel().getScale().x * model.getMissileScale();
    Missile missile;
    missile.path = getPath(start, direction, end);
    missile.duration = getDuration((end - start).getLength(), scale);
    ferun::scene::Scene& components = *getScene();
    missile.model = std::make_unique<ferun::scene::AnimatedModel>(&components);
    effect::EffectBlueprints::apply(components, *missile.model, model.getMissileBlueprint());
    const ferun::core::Vector size = missile.model->getScale();
    missile.model->setScale({size.x * scale, size.y * scale, size.z * scale, size.w});
    missile.exhaustBoneID = findBone(*missile.model, ".Exhaust");

    auto exhaustEmitter = makeEmitter(components, model.getExhaustBlueprint() + "Emitter", false);
    missile.exhaustSizeMin = scaleSize(exhaustEmitter->getParticleSizeMin(), scale, scale, scale);
    missile.exhaustSizeMax = scaleSize(exhaustEmitter->getParticleSizeMax(), scale, scale, scale);
    missile.exhaustEmitter = exhaustEmitter.get();
    exhaust->addEmitter(std::move(exhaustEmitter));
    auto smokeEmitter = makeEmitter(components, model.getSmokeEmitterBlueprint(), false);
    missile.smokeSizeMin = scaleSize(smokeEmitter->getParticleSizeMin(), scale, scale, scale);
    missile.smokeSizeMax = scaleSize(smokeEmitter->getParticleSizeMax(), scale, scale, scale);
    missile.smokeEmitter = smokeEmitter.get();
    smoke->addEmitter(std::move(smokeEmitter));

    // Placed at once: the systems emit later in this frame, before the missile's next move.
    fly(missile);
    scene.addComponent(opponentTile, *missile.model, 3, false);
    missiles.push_back(std::move(missile));
}

void MissileWeapon::Effects::setMuzzleTransformation(std::uint32_t muzzle, const ferun::core::Matrix& transformation)
{
    if (muzzle < muzzleTransformations.size()) {
        muzzleTransformations[muzzle] = transformation;
    }
}

void MissileWeapon::Effects::fly(Missile& missile) const
{
    const float t = missile.elapsed / missile.duration;
    const ferun::core::Vector position = ferun::core::Math::catmullRomInterpolation(missile.path, t);
    ferun::core::Vector forward = ferun::core::Math::catmullRomInterpolation(missile.path, t + 0.1f)
                                  - ferun::core::Math::catmullRomInterpolation(missile.path, t - 0.1f);
    forward.w = 0.0f;
    ferun::scene::AnimatedModel& flying = *missile.model;
    flying.setPosition(position);
    flying.updateTransformation();
    // A path without length keeps the missile turned as it was.
    if (normalizeIfLong(forward)) {
        ferun::core::Vector up = axis(flying.getLocalTransformation(), 2);
        normalizeIfLong(up);
        if ((forward - up).getLengthSquared() < 0.001f) {
            up = -axis(flying.getLocalTransformation(), 0);
            normalizeIfLong(up);
        }
        if (up.cross(forward).getLengthSquared() > 1e-12f) {
            flying.lookAt(position + forward, up);
            flying.updateTransformation();
        }
    }
    ferun::core::Vector bone(0.0f, 0.0f, 0.0f, 1.0f);
    if (missile.exhaustBoneID >= 0 && static_cast<std::size_t>(missile.exhaustBoneID) < flying.getBones().size()) {
        const ferun::core::Matrix transformation =
            flying.getBoneTransformation(static_cast<std::uint32_t>(missile.exhaustBoneID));
        bone = ferun::core::Vector(transformation[12], transformation[13], transformation[14], 1.0f);
    }
    const ferun::core::Vector nozzle = flying.getLocalTransformation() * bone;
    const float growth = getGrowth(missile.elapsed);
    for (ferun::scene::ParticleEmitter* emitter : {missile.exhaustEmitter, missile.smokeEmitter}) {
        emitter->setPosition({nozzle.x, nozzle.y, nozzle.z, 1.0f});
        emitter->updateTransformation();
    }
    setSizes(*missile.exhaustEmitter, missile.exhaustSizeMin, missile.exhaustSizeMax, growth * growth);
    setSizes(*missile.smokeEmitter, missile.smokeSizeMin, missile.smokeSizeMax, growth);
}

void MissileWeapon::Effects::update(double frameTime)
{
    for (std::size_t index = 0; index < missiles.size();) {
        Missile& missile = missiles[index];
        missile.elapsed += static_cast<float>(frameTime);
        if (missile.elapsed <= missile.duration) {
            fly(missile);
            ++index;
            continue;
        }
        const ferun::core::Vector where = missile.smokeEmitter->getPosition();
        addExplosion(where);
        impactNearest(where, true);
        // Hidden now, unhooked from its tile when the scene deletes it after this frame's
        // updates: the tile's other workers may be adding to the same layer meanwhile.
        missile.model->setVisible(false);
        getScene()->addToDeletionQueue(std::move(missile.model));
        // Their particles out already burn on to the end of their lives.
        static_cast<void>(exhaust->removeEmitter(missile.exhaustEmitter));
        static_cast<void>(smoke->removeEmitter(missile.smokeEmitter));
        missiles.erase(missiles.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

bool MissileWeapon::Effects::isDeletable() const
{
    return missiles.empty() && exhaust->isDeletable() && smoke->isDeletable() && Weapon::Effects::isDeletable();
}

MissileWeapon::MissileWeapon(unit::Unit& unit, const world::Weapon& weapon, const world::MissileWeaponModel& model)
    : Weapon(unit, weapon, model), missileModel(model)
{
}

std::unique_ptr<Weapon::Effects> MissileWeapon::createEffects()
{
    return std::make_unique<Effects>(*this, missileModel);
}

} // namespace brennix::scene::weapon
