#include "Brennix/Scene/Unit/State/Attack.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Video/Animation.h"

#include <algorithm>

using ferun::core::Random;
using ferun::scene::PresentationRandom;

namespace brennix::scene::unit::state {

void Attack::beginAttack()
{
    speed = getAnimationSpeed();
    // A speed of 0 or below would stretch the attack without end: it plays at its own pace.
    if (speed <= 0.0) {
        speed = 1.0;
    }
    attackAnimation = findAnimation(getAnimationName());
    StateMachine& machine = getStateMachine();
    if (attackAnimation != nullptr) {
        unit.clearAnimations();
        unit.playAnimation(const_cast<ferun::video::Animation*>(attackAnimation),
                           getActionModel().suppressDieAnimation ? 2 : 0, speed);
        machine.setDuration(attackAnimation->getDuration() / speed);
    } else {
        machine.setDuration(getDefaultDuration() / speed);
    }
    fireBegin = getFireBegin() / speed;
    fireEnd = getFireEnd() / speed;
}

void Attack::end()
{
    unit.setWeaponsFiring(false, false, false);
    unit.setMeleeWeaponsFiring(false);
}

RangedAttack::RangedAttack(Unit& unit, const world::action::Action& action, bool includeMelee)
    : Attack(unit, action), includeMelee(includeMelee)
{
}

std::string RangedAttack::getAnimationName() const { return getActionModel().animation; }
double RangedAttack::getAnimationSpeed() const { return getActionModel().animationSpeed; }
double RangedAttack::getFireBegin() const { return getActionModel().beginFire; }
double RangedAttack::getFireEnd() const { return getActionModel().endFire; }

void RangedAttack::begin()
{
    beginAttack();
}

void RangedAttack::update(double timeStep)
{
    const double time = getStateMachine().getElapsedTime();
    // The end comes first: a window that closes before it opens never fires.
    if (time >= fireEnd) {
        if (unit.isWeaponsFiring()) {
            unit.setWeaponsFiring(false, false, false);
        }
    } else if (time >= fireBegin && !unit.isWeaponsFiring()) {
        unit.setWeaponsFiring(true, includeMelee, false);
    }
    State::update(timeStep);
}

std::string MeleeAttack::getAnimationName() const { return getActionModel().meleeAnimation; }
double MeleeAttack::getAnimationSpeed() const { return getActionModel().meleeAnimationSpeed; }
double MeleeAttack::getFireBegin() const { return getActionModel().meleeBeginSwing; }
double MeleeAttack::getFireEnd() const { return getActionModel().meleeEndSwing; }

void MeleeAttack::begin()
{
    beginAttack();
    const world::action::Action* attack = unit.getUnit().getActions().getAttack();
    // A unit without an attack action has no melee sound to play.
    if (attack == nullptr) {
        return;
    }
    const world::action::ActionModel& model = attack->getModel();
    ferun::audio::Audio* audio = unit.getUnitScene().getComponentScene().getAudio();
    if (unit.isAudible() && !model.meleeSound.empty() && audio != nullptr) {
        const std::string name = model.meleeSound
            + std::to_string(
                Random::getInt(PresentationRandom::getEngine(), 0u, std::max(model.meleeSoundCount, 1u) - 1));
        ferun::audio::CachedSource* source =
            audio->getSourceFactory().createOneShotSource("Effect", &audio->getCachedSoundManager().get(name, true));
        source->setPosition(unit.getWorldPosition());
        source->setDirection(unit.getWorldForward());
        source->setPitch(static_cast<float>(speed));
        source->play();
    }
}

void MeleeAttack::update(double timeStep)
{
    const double time = getStateMachine().getElapsedTime();
    if (time >= fireEnd || time >= fireBegin) {
        const bool wanted = time < fireEnd;
        if (unit.isMeleeWeaponsFiring() != wanted) {
            unit.setMeleeWeaponsFiring(wanted);
        }
    }
    State::update(timeStep);
}

void MeleeAttack::burstAt(const std::string& blueprint, std::uint32_t bone) const
{
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    ferun::core::Blueprint* found = scene::effect::EffectBlueprints::find(scene, blueprint);
    if (found == nullptr) {
        return;
    }
    auto burst = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    burst->setBlueprint(found);
    scene::effect::EffectBlueprints::runWithFrames(scene, *burst);
    const ferun::core::Matrix transformation = unit.getBoneTransformation(bone);
    ferun::core::Matrix rotation = transformation;
    rotation[12] = 0.0f;
    rotation[13] = 0.0f;
    rotation[14] = 0.0f;
    burst->setRotation(rotation);
    burst->setPosition({transformation[12], transformation[13], transformation[14], 1.0f});
    unit.add(*burst);
    scene.addToDeletionQueue(std::move(burst));
}

void ExaltedStrike::update(double timeStep)
{
    MeleeAttack::update(timeStep);
    const world::action::ActionModel& model = getActionModel();
    const double time = getStateMachine().getElapsedTime();
    const double swing = model.meleeBeginSwing / model.meleeAnimationSpeed;
    if (time >= swing && swing > time - timeStep) {
        burstAt("Effects/ExaltedStrike", getBoneID());
    }
}

void PowerStrike::update(double timeStep)
{
    const world::action::ActionModel& model = getActionModel();
    const double time = getStateMachine().getElapsedTime();
    const double swing = model.meleeEndSwing / model.meleeAnimationSpeed;
    if (time >= swing && swing > time - timeStep) {
        const std::uint32_t boneID = unit.findBone("RightHand");
        FERUN_ASSERT(boneID != -1u);
        burstAt("Effects/PowerStrike", boneID);
    }
    MeleeAttack::update(timeStep);
}

void VoidStrike::update(double timeStep)
{
    const StateMachine& machine = getStateMachine();
    const double duration = machine.getDuration();
    if (duration > 0.0) {
        const double time = machine.getElapsedTime();
        const double progress = std::clamp(time / duration, 0.0, 1.0);
        const double before = std::clamp((time - timeStep) / duration, 0.0, 1.0);
        if (progress >= 0.43 && before < 0.43) {
            const std::uint32_t boneID = unit.findBone("Bone074(mirrored)(mirrored)");
            FERUN_ASSERT(boneID != -1u);
            burstAt("Effects/VoidStrike", boneID);
        }
    }
    MeleeAttack::update(timeStep);
}

void Charge::begin()
{
    world::Unit& worldUnit = unit.getUnit();
    const world::Tile* opponentTile = worldUnit.getFacingTile();
    const world::Unit* opponent = opponentTile != nullptr ? opponentTile->getUnit() : nullptr;
    FERUN_ASSERT(opponent);
    const ferun::core::Vector start = unit.getPosition();
    addPoint(start);
    ferun::core::Vector run = start + (opponentTile->getPosition() - worldUnit.getTile().getPosition()) * 0.75f;
    run.w = start.w;
    addPoint(run);
    StateMachine& machine = getStateMachine();
    machine.setDuration(1.5);
    Move::begin();
    const world::action::ActionModel& model = getActionModel();
    if (!model.chargeAnimation.empty()) {
        unit.clearAnimations();
        ferun::video::Animation& charge = getAnimation(model.chargeAnimation);
        unit.playAnimation(&charge, 0, 1.0);
        machine.setDuration(charge.getDuration());
    }
    fireBegin = model.chargeBeginFire;
    fireEnd = model.chargeEndFire;
}

void Charge::update(double timeStep)
{
    const double time = getStateMachine().getElapsedTime();
    if (time >= fireEnd) {
        if (unit.isWeaponsFiring()) {
            unit.setWeaponsFiring(false, false, true);
        }
    } else if (time >= fireBegin && !unit.isWeaponsFiring()) {
        unit.setWeaponsFiring(true, false, true);
    }
    Move::update(timeStep);
}

} // namespace brennix::scene::unit::state
