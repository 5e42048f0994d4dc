#include "Brennix/Scene/Weapon/Weapon.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Effect/GroundExplosions.h"
#include "Brennix/Scene/Effect/GroundExplosionsEmitter.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/Scene/Unit/UVAnimatedUnitUniforms.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Model/WeaponModel.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/WeaponType.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/AnimatedModelOccluder.h"
#include "Ferun/Scene/ParticleSystem.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SphereParticleEmitter.h"
#include "Ferun/Video/Bones.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <limits>

namespace brennix::scene::weapon {

namespace {

std::uint32_t findMeshBone(const ferun::video::Mesh* mesh, const std::string& name)
{
    if (mesh == nullptr || mesh->getBones() == nullptr) {
        return static_cast<std::uint32_t>(-1);
    }
    const auto& names = mesh->getBones()->getNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? static_cast<std::uint32_t>(-1) : static_cast<std::uint32_t>(found - names.begin());
}

ferun::core::Vector weaponAxis(const ferun::core::Matrix& matrix, int column)
{
    return {matrix[4 * column], matrix[4 * column + 1], matrix[4 * column + 2], 0.0f};
}

std::unique_ptr<const world::WeaponModel> copyModel(const world::WeaponModel& model)
{
    std::unique_ptr<world::Model> copy = model.clone();
    auto* weaponModel = dynamic_cast<world::WeaponModel*>(copy.get());
    FERUN_ASSERT(weaponModel);
    static_cast<void>(copy.release());
    return std::unique_ptr<const world::WeaponModel>(weaponModel);
}

} // namespace

Weapon::Effects::Effects(Weapon& weapon)
    : ferun::scene::Container(weapon.getScene()),
      effectScale(effect::GroundExplosions::getEffectScale(weapon.getWeapon().getType(), weapon.getModel())),
      opponentTile(weapon.getOpponentWorldTile()),
      scene(weapon.getUnit().getUnitScene()),
      target(weapon.getTarget()),
      weaponType(weapon.getWeapon().getType()),
      weaponModel(copyModel(weapon.getModel())),
      engine(effect::EffectBlueprints::makeEngine())
{
    if (!weapon.getModel().getExplosionsBlueprint().empty()) {
        groundExplosions = std::make_unique<effect::GroundExplosions>(scene, opponentTile, weapon.getWeapon());
        // The shots that add explosions land in "Parallel3": the explosions run after them.
        groundExplosions->clearUpdateQueues();
        groundExplosions->addUpdateQueue(weapon.getScene()->getUpdateQueueManager().get("Parallel4"));
    }
}

Weapon::Effects::~Effects() = default;

bool Weapon::Effects::isDeletable() const
{
    // Explosions added but not yet out count as well as those still burning.
    return groundExplosions == nullptr || groundExplosions->isFinished();
}

void Weapon::Effects::addExplosion(const ferun::core::Vector& position)
{
    if (groundExplosions == nullptr) {
        return;
    }
    auto emitter = std::make_unique<effect::GroundExplosionsEmitter>(scene, weaponType, weaponModel.get());
    emitter->setShots(1);
    emitter->setPosition({position.x, position.y, 0.0f, 1.0f});
    groundExplosions->addEmitter(std::move(emitter));
}

void Weapon::Effects::addExplosionNearTarget()
{
    const float angle = static_cast<float>(ferun::core::Random::getInt(engine, -180, 180)) * 3.14159265f / 180.0f;
    const auto radius = static_cast<float>(ferun::core::Random::getInt(engine, 0, 64));
    addExplosion({target.x + radius * std::cos(angle), target.y + radius * std::sin(angle), 0.0f, 1.0f});
}

float Weapon::Effects::getTileDistance(const Weapon& weapon) const
{
    const world::Tile* own = weapon.getUnit().getUnit().findTile();
    return own != nullptr ? (opponentTile.getPosition() - own->getPosition()).getLength() : 256.0f;
}

ferun::core::Vector Weapon::Effects::drawLandingPoint()
{
    const auto y = static_cast<float>(ferun::core::Random::getInt(engine, -32, 32));
    const auto x = static_cast<float>(ferun::core::Random::getInt(engine, -32, 32));
    return scene.getPosition(target.x + x, target.y + y);
}

void Weapon::Effects::attachSystem(Weapon& weapon, ferun::scene::ParticleSystem& system, const std::string& blueprint)
{
    ferun::scene::Scene& scene = *weapon.getScene();
    effect::EffectBlueprints::apply(scene, system, blueprint);
    system.clearUpdateQueues();
    system.addUpdateQueue(scene.getUpdateQueueManager().get("Parallel3"));
    weapon.add(system);
}

std::unique_ptr<ferun::scene::SphereParticleEmitter> Weapon::Effects::makeEmitter(ferun::scene::Scene& scene,
                                                                                  const std::string& blueprint, bool burst)
{
    auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(&scene);
    if (ferun::core::Blueprint* found = effect::EffectBlueprints::find(scene, blueprint)) {
        emitter->applyBlueprint(*found);
    }
    emitter->clearUpdateQueues();
    if (burst) {
        emitter->setShots(0);
    }
    return emitter;
}

ferun::core::Vector Weapon::Effects::scaleSize(ferun::core::Vector size, float x, float y, float z)
{
    size.x *= x;
    size.y *= y;
    size.z *= z;
    return size;
}

void Weapon::Effects::placeEmitter(ferun::scene::ParticleSystem* system, std::uint32_t muzzle,
                                   const ferun::core::Matrix& transformation)
{
    if (system != nullptr && muzzle < system->getEmitters().size()) {
        unit::effect::Effects::place(*system->getEmitters()[muzzle], transformation);
    }
}

void Weapon::Effects::impactNearest(const ferun::core::Vector& position, bool heat)
{
    Weapon::impactNearest(scene, opponentTile, position, heat);
}

void Weapon::impactNearest(const unit::UnitScene& scene, const world::Tile& opponentTile, const ferun::core::Vector& position,
                           bool heat)
{
    const world::Unit* opponent = opponentTile.getUnit();
    unit::UnitGroup* group = opponent != nullptr ? scene.getUnitGroupManager().find(opponent->getID()) : nullptr;
    if (group == nullptr) {
        return;
    }
    unit::Unit* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& member : group->getMembers()) {
        const unit::Unit::Lock lock(member.get());
        if (!member->isAlive() || !member->isVisible()) {
            continue;
        }
        const float distance = (member->getWorldPosition() - position).getLengthSquared();
        if (distance < best) {
            best = distance;
            nearest = member.get();
        }
    }
    if (nearest == nullptr) {
        return;
    }
    // The member's lock for the whole impact: grenades and missiles land on "Parallel1", where
    // the member's own update advances the very effects the hit adds to (its sparks' emitters).
    // No caller holds another member's lock here, and the member's update waits on no weapon.
    const unit::Unit::Lock lock(nearest);
    if (heat) {
        nearest->getEffects().onHeatImpact();
    } else {
        nearest->getEffects().onKineticImpact();
    }
}

Weapon::Weapon(unit::Unit& unit, const world::Weapon& weapon, const world::WeaponModel& model)
    : ferun::scene::AnimatedModel(unit.getScene()),
      model(model),
      unit(unit),
      weapon(weapon),
      engine(effect::EffectBlueprints::makeEngine())
{
    ferun::scene::Scene& scene = *getScene();
    addUpdateQueue(scene.getUpdateQueueManager().get("Parallel2"));
    if (model.getMesh().empty()) {
        return;
    }
    ferun::video::Video& video = getVideo();
    availableMesh = &video.getMeshManager().get(model.getMesh(), true);
    setMesh(availableMesh);
    resetBones();
    availableMaterial = unit::Unit::findMaterial(video, model.getMaterial(), "Weapons");
    setMaterial(availableMaterial);
    setScale(model.getScale());
    setColor(unit.getColor());
    updateTransformation();
    const unit::UnitScene& unitScene = unit.getUnitScene();
    const std::string prefix = unitScene.isBuildingPortrait() ? "Portrait" : "";
    if (unitScene.isBuildingPortrait() && unitScene.getPortraitView() != nullptr) {
        setView(unitScene.getPortraitView());
    }
    if (getMaterial() == nullptr) {
        return;
    }
    uvAnimated = getMaterial() == unit.getMaterial() && unit.getModel().isUVAnimated();
    if (uvAnimated) {
        uniformBufferPool = &video.getUniformBufferManager().getPool<unit::UVAnimatedUnitUniforms>();
    }
    addRenderQueue(prefix + (uvAnimated ? "UVAnimatedUnits" : "Units"), nullptr);
    addRenderQueue(prefix + "AnimatedModelOccluders", std::make_unique<ferun::scene::AnimatedModelOccluder>(*this));
}

void Weapon::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    if (!uvAnimated) {
        AnimatedModel::updateUniforms(uniformBuffer);
        return;
    }
    thread_local unit::UVAnimatedUnitUniforms uniforms;
    fillUniforms(uniforms);
    uniformBuffer.update(uniforms);
}

void Weapon::fillUniforms(unit::UVAnimatedUnitUniforms& uniforms) const
{
    // The weapon's texture never scrolls.
    uniforms = unit::UVAnimatedUnitUniforms();
    computeMatrices(uniforms.model);
    getColors(uniforms.model.colors);
}

Weapon::~Weapon()
{
    effects.reset();
}

const ferun::scene::AnimatedModel& Weapon::getSkeleton() const
{
    if (getMesh() != nullptr) {
        return *this;
    }
    return unit;
}

void Weapon::addMuzzles()
{
    if (model.getMuzzleBone().empty()) {
        return;
    }
    const ferun::scene::AnimatedModel& skeleton = getSkeleton();
    const std::int32_t count = model.getMuzzleCount();
    for (std::int32_t index = 0; index < count; ++index) {
        const std::string name = model.getMuzzleBone() + (count > 1 ? std::to_string(index) : "");
        const std::int32_t boneID = findBone(skeleton, name);
        FERUN_ASSERT_MSG(boneID != -1, "Muzzle bone \"" + name + "\" does not exist for \""
                                           + unit.getUnit().getType().getName() + "\".");
        muzzles.push_back(static_cast<std::uint32_t>(boneID));
    }
    updateMuzzles();
}

std::int32_t Weapon::findBone(const ferun::scene::AnimatedModel& model, const std::string& name)
{
    return static_cast<std::int32_t>(findMeshBone(model.getMesh(), name));
}

const world::Tile& Weapon::getOpponentWorldTile() const
{
    FERUN_ASSERT(opponentWorldTile);
    return *opponentWorldTile;
}

void Weapon::setFiring(bool next, bool charge)
{
    if (next == firing) {
        return;
    }
    firing = next;
    opponentWorldTile = unit.getUnit().getCurrentOrder().target;
    shotCountdown = 0.0;
    if (!firing) {
        if (effects) {
            // Out of the weapon first: a kind whose shots fly on by themselves hangs its effects
            // where the shots land, so that they keep moving after the member is gone.
            effects->removeFromParent();
            effects->end();
            getScene()->addToDeletionQueue(std::move(effects));
        }
        return;
    }
    if (opponentWorldTile != nullptr) {
        // Each member aims at its own spot on the opponent's tile: its offset from its tile's
        // centre, carried over.
        const world::Tile* own = unit.getUnit().findTile();
        const ferun::core::Vector& from = own != nullptr ? own->getPosition() : opponentWorldTile->getPosition();
        const ferun::core::Vector aim = unit.getWorldPosition() + (opponentWorldTile->getPosition() - from);
        target = unit.getUnitScene().getPosition(aim.x, aim.y);
        target.z += 32.0f;
    }
    effects = createEffects();
    if (effects) {
        add(*effects);
    }
    startDelay = charge ? model.getChargeFireDelay() : model.getFireDelay();
    if (effects && startDelay == 0.0) {
        updateMuzzles();
        effects->begin();
    }
}

void Weapon::update(double frameTime)
{
    setBonesFromAnimation(frameTime);
    if (!firing) {
        return;
    }
    if (startDelay > 0.0) {
        if (frameTime < startDelay) {
            startDelay -= frameTime;
            return;
        }
        startDelay = 0.0;
        if (effects) {
            updateMuzzles();
            effects->begin();
        }
    }
    if (weapon.isMelee() && opponentWorldTile != nullptr) {
        const double mark = model.getFireInterval() - model.getImpactDelay();
        if (shotCountdown >= mark && shotCountdown - frameTime < mark) {
            // The stroke lands a while after it began, on whoever stands nearest.
            const ferun::core::Matrix& world = getWorldTransformation();
            const ferun::core::Vector position(world[12], world[13], world[14], 1.0f);
            impactNearest(unit.getUnitScene(), *opponentWorldTile, position, false);
        }
    }
    if (shotCountdown > frameTime) {
        shotCountdown -= frameTime;
        return;
    }
    const auto count = static_cast<std::uint32_t>(muzzles.size());
    if (count > 0) {
        if (model.isCycleMuzzles()) {
            if (effects) {
                effects->fireMuzzle(muzzleIndex);
            }
            muzzleIndex = (muzzleIndex + 1) % count;
        } else if (effects) {
            for (std::uint32_t muzzle = 0; muzzle < count; ++muzzle) {
                effects->fireMuzzle(muzzle);
            }
        }
    }
    playFireSound();
    shotCountdown = model.getFireInterval();
    if (model.isCycleMuzzles() && count > 1) {
        shotCountdown /= count;
    }
}

void Weapon::playFireSound()
{
    if (model.getFireSoundCount() <= 0 || model.getFireSound().empty()) {
        return;
    }
    const world::Tile* tile = unit.getUnit().findTile();
    if (tile == nullptr) {
        return;
    }
    float pitch = ferun::core::Random::getReal(engine, 0.9f, 1.1f);
    if (!unit.getAnimationQueue().empty()) {
        pitch = static_cast<float>(unit.getAnimationQueue().front().speed);
    }
    const std::string name =
        model.getFireSound() + std::to_string(ferun::core::Random::getInt(engine, 0, model.getFireSoundCount() - 1));
    const ferun::core::Matrix& world = getWorldTransformation();
    ferun::core::Vector direction = weaponAxis(world, 0);
    if (direction.getLengthSquared() > 0.0f) {
        direction.normalize();
    }
    unit.getUnitScene().playSound(*tile, name, {world[12], world[13], world[14], 1.0f}, direction, pitch, true);
}

void Weapon::updateMuzzles()
{
    if (!effects || muzzles.empty()) {
        return;
    }
    const float weight = model.getEffectFaceWeight();
    const bool aiming = weight > 0.0f && opponentWorldTile != nullptr;
    ferun::core::Vector local = target;
    if (aiming) {
        local = getWorldTransformation().getInverse() * target;
    }
    const ferun::scene::AnimatedModel& skeleton = getSkeleton();
    for (std::size_t index = 0; index < muzzles.size(); ++index) {
        ferun::core::Matrix bone = skeleton.getBoneTransformation(muzzles[index]);
        if (aiming) {
            const ferun::core::Vector position(bone[12], bone[13], bone[14], 1.0f);
            ferun::core::Vector towards = local - position;
            towards.w = 0.0f;
            if (towards.getLengthSquared() > 0.0f) {
                towards.normalize();
                const ferun::core::Vector axis = weaponAxis(bone, 0);
                const ferun::core::Vector x = axis * (1.0f - weight) + towards * weight;
                ferun::core::Vector y(-x.y, x.x, 0.0f, 0.0f);
                if (y.getLengthSquared() > 0.0f) {
                    y.normalize();
                    ferun::core::Vector z = x.cross(y);
                    z.normalize();
                    for (int row = 0; row < 3; ++row) {
                        const float xs[3] = {x.x, x.y, x.z};
                        const float ys[3] = {y.x, y.y, y.z};
                        const float zs[3] = {z.x, z.y, z.z};
                        bone[row] = xs[row];
                        bone[4 + row] = ys[row];
                        bone[8 + row] = zs[row];
                    }
                }
            }
        }
        effects->setMuzzleTransformation(static_cast<std::uint32_t>(index), bone);
    }
}

} // namespace brennix::scene::weapon
