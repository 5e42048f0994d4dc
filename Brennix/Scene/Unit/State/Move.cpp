#include "Brennix/Scene/Unit/State/Move.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/Effect/Thrusters.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Action/Unit/Fly.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSound.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Video/Animation.h"

#include <algorithm>
#include <cmath>

using ferun::core::Random;
using ferun::scene::PresentationRandom;

namespace brennix::scene::unit::state {

namespace {

constexpr double pi = 3.1415927410125732;

std::uint32_t drawVariant(std::uint32_t count)
{
    return Random::getInt(PresentationRandom::getEngine(), 0u, std::max(count, 1u) - 1);
}

// The actions that carry their unit through the air.
bool isFlying(const world::action::Action& action)
{
    return action.isFlight() || dynamic_cast<const world::action::JetCharge*>(&action) != nullptr
        || dynamic_cast<const world::action::JumpPack*>(&action) != nullptr
        || dynamic_cast<const world::action::Levitate*>(&action) != nullptr;
}

} // namespace

Move::~Move()
{
    if (soundSource && soundSource->isPlaying()) {
        // The mixer lets the sound play to its end and then discards it.
        soundSource->setOneShot(true);
        static_cast<void>(soundSource.release());
    }
}

bool Move::isHovering() const
{
    const world::Traits& traits = unit.getUnit().getTraits();
    for (const char* name : {"Flyer", "Ossurns/ImmuneToNaturalLaw", "JetPack", "Jetbike", "Skimmer",
                             "Ossurns/Phasedrifter"}) {
        if (traits.get(name) != nullptr) {
            return true;
        }
    }
    return false;
}

void Move::addPoint(const ferun::core::Vector& point)
{
    ferun::core::Vector grounded = point;
    grounded.z = unit.getUnitScene().getHeight(point.x, point.y);
    if (isHovering()) {
        grounded.z = std::max(grounded.z, -16.0f);
    }
    path.push_back(grounded);
}

void Move::addRelativeLeap(const world::Tile& from, const world::Tile& to)
{
    const ferun::core::Vector start = unit.getPosition();
    addPoint(start);
    ferun::core::Vector end = start + (to.getPosition() - from.getPosition());
    end.w = start.w;
    addPoint(end);
}

ferun::core::Vector Move::getPathPosition(double progress) const
{
    return ferun::core::Math::catmullRomInterpolation(path, static_cast<float>(progress));
}

bool Move::isPathRequiringMovement() const
{
    FERUN_ASSERT(path.size() >= 2);
    return isFar(path.front(), path.back());
}

void Move::applyHoverPitch(double progress, ferun::core::Vector& direction) const
{
    const auto& lastPath = unit.getUnit().getPath();
    if (lastPath.empty() || !isHovering()) {
        return;
    }
    const double steps = static_cast<double>(lastPath.size()) - 1.0;
    if (steps > 0.0) {
        const double c = 0.5 / steps;
        if (progress < c) {
            direction.z *= static_cast<float>(progress / c);
        } else if (progress > 1.0 - c) {
            direction.z *= static_cast<float>(1.0 - (progress - (1.0 - c)) / c);
        }
    }
    direction.z *= unit.getModel().getNormalWeight();
}

void Move::begin()
{
    StateMachine& machine = getStateMachine();
    const double duration = machine.getDuration();
    const world::action::ActionModel* model = getMoveModel();
    const double random = Random::getReal(PresentationRandom::getEngine(), 0.9, 1.1);
    double speed = 1.0;
    double beginLength = 0.0;
    double endLength = 0.0;
    long loops = 0;
    if (model != nullptr && !model->animation.empty() && duration > 0.0) {
        ferun::video::Animation& beginning = getAnimation(model->animation + "Begin");
        ferun::video::Animation& ending = getAnimation(model->animation + "End");
        ferun::video::Animation& loop = getAnimation(model->animation);
        beginLength = beginning.getDuration();
        endLength = ending.getDuration();
        const double loopLength = loop.getDuration();
        const double rest = (duration - (beginLength + endLength)) * random;
        // A loop of no length would never fill the time: it plays no loops.
        loops = rest > 0.0 && loopLength > 0.0 ? std::lround(rest / loopLength) : 0;
        speed = (beginLength + endLength + static_cast<double>(loops) * loopLength) / duration;
        if (speed <= 0.0) {
            speed = 1.0;
        }
        unit.clearAnimations();
        unit.playAnimation(&beginning, 0, speed);
        for (long index = 0; index < loops; ++index) {
            unit.playAnimation(&loop, 0, speed);
        }
        unit.playAnimation(&ending, 0, speed);
    }
    ferun::audio::Audio* audio = unit.getUnitScene().getComponentScene().getAudio();
    if (unit.isAudible() && model != nullptr && !model->sound.empty() && audio != nullptr && duration > 0.0) {
        const std::string& name = model->sound;
        ferun::audio::CachedSoundManager& sounds = audio->getCachedSoundManager();
        ferun::audio::CachedSound* beginning = sounds.find(name + "Begin" + std::to_string(drawVariant(model->soundCount)));
        ferun::audio::CachedSound& loop = sounds.get(name + std::to_string(drawVariant(model->soundCount)), true);
        ferun::audio::CachedSound* ending = sounds.find(name + "End" + std::to_string(drawVariant(model->soundCount)));
        long count = loops;
        if (unit.getModel().isSyncMovementSounds()) {
            if (loop.getDuration() > 0.0) {
                speed = (beginLength + endLength + static_cast<double>(loops) * loop.getDuration()) / duration;
            }
        } else {
            const double rest = (duration - (beginning != nullptr ? beginning->getDuration() : 0.0)) * random;
            // A sound of no length cannot fill the time: it is played as often as the loops.
            count = rest > 0.0 && loop.getDuration() > 0.0 ? static_cast<long>(std::ceil(rest / loop.getDuration())) : loops;
        }
        if (speed < 2.0) {
            soundSource = audio->getSourceFactory().createCachedSource("Effect", nullptr);
            if (beginning != nullptr) {
                soundSource->queueSound(*beginning);
            }
            for (long index = 0; index < count; ++index) {
                soundSource->queueSound(loop);
            }
            if (ending != nullptr && unit.getModel().isSyncMovementSounds()) {
                soundSource->queueSound(*ending);
            }
            soundSource->setPitch(static_cast<float>(speed));
            soundSource->play(model->soundFadeInDuration == 0.0 && beginning == nullptr ? 0.1 : model->soundFadeInDuration);
        } else {
            endSoundDone = true;
        }
    }
    if (!unit.getModel().isWalker()) {
        motionBegin = 0.0;
        motionEnd = duration - 0.75 * endLength / speed;
    }
    onMoveBegin();
}

void Move::onMoveBegin()
{
    unit.getEffects().onMovementBegin();
}

void Move::onMoveEnd()
{
    unit.getEffects().onMovementEnd();
}

void Move::update(double timeStep)
{
    static_cast<void>(timeStep);
    const StateMachine& machine = getStateMachine();
    const double time = machine.getElapsedTime();
    const double duration = machine.getDuration();
    double progress = 0.0;
    if (motionEnd > motionBegin) {
        const double u = std::clamp((time - motionBegin) / (motionEnd - motionBegin), 0.0, 1.0);
        progress = 1.0 - (std::cos(pi * u) * 0.5 + 0.5);
    } else if (duration > 0.0) {
        progress = std::clamp(time / duration, 0.0, 1.0);
    }
    setProgress(progress);
    if (soundSource) {
        soundSource->setPosition(unit.getWorldPosition());
        soundSource->setDirection(unit.getWorldForward());
    }
    unit.advanceUVOffset((progress - previousProgress) * 0.5);
    playVoiceSound();
    const world::UnitModel& model = unit.getModel();
    if (!endSoundDone && !model.isWalker() && !model.isSyncMovementSounds() && time >= duration - 0.33 && soundSource) {
        stopMoveSound(*soundSource);
        endSoundDone = true;
    }
    previousProgress = progress;
}

void Move::setProgress(double progress)
{
    const ferun::core::Vector position = getPathPosition(progress);
    const ferun::core::Vector ahead = getPathPosition(progress + 0.05);
    ferun::core::Vector direction = ahead - getPathPosition(progress - 0.05);
    direction.w = ahead.w;
    if (isHovering() && !unit.getUnit().getPath().empty()) {
        applyHoverPitch(progress, direction);
    }
    if (direction.getLengthSquared() <= 0.0f) {
        direction = unit.getForward();
    }
    direction.normalize();
    unit.placeAt(position, direction, 2);
}

void Move::end()
{
    const world::UnitModel& model = unit.getModel();
    if (model.isWalker() && !model.isSyncMovementSounds() && !endSoundDone && soundSource) {
        stopMoveSound(*soundSource);
        endSoundDone = true;
    }
    if (unit.getUnit().getTransport() != nullptr) {
        unit.setFinished(true);
        unit.setVisible(false);
    }
    onMoveEnd();
}

void FullMove::begin()
{
    world::Unit& worldUnit = unit.getUnit();
    const std::vector<world::Tile*>& lastPath = worldUnit.getPath();
    FERUN_ASSERT(lastPath.size() >= 2);
    const world::action::Action& current = getStateMachine().getAction();
    const bool flying = isFlying(current);
    const bool hovering = flying || isHovering();
    addPoint(unit.getPosition());
    for (std::size_t index = 1; index < lastPath.size(); ++index) {
        ferun::core::Vector step = lastPath[index]->getPosition() - lastPath[index - 1]->getPosition();
        step.normalize();
        ferun::core::Vector slot = lastPath[index]->getPosition() + unit.rotateOffset(step);
        slot.w = lastPath[index]->getPosition().w;
        const ferun::core::Vector previous = path.back();
        if (hovering) {
            if (index == 1) {
                ferun::core::Vector lift = previous * (2.0f / 3.0f) + slot * (1.0f / 3.0f);
                lift.w = previous.w;
                addPoint(lift);
                path.back().z = previous.z;
            }
            if (index + 1 == lastPath.size()) {
                addPoint(slot);
                const float goalHeight = path.back().z;
                path.pop_back();
                ferun::core::Vector landing = slot * (2.0f / 3.0f) + previous * (1.0f / 3.0f);
                landing.w = previous.w;
                addPoint(landing);
                path.back().z = goalHeight;
            }
            addPoint(slot);
        } else {
            ferun::core::Vector middle = slot * 0.5f + previous * 0.5f;
            middle.w = previous.w;
            addPoint(middle);
            addPoint(slot);
        }
    }
    if (flying) {
        for (std::size_t index = 1; index + 1 < path.size(); ++index) {
            path[index].z += 64.0f;
        }
    }
    const double duration = static_cast<double>(lastPath.size() - 2) * 0.75 + 1.5 - unit.getIdleDelay()
        + Random::getReal(PresentationRandom::getEngine(), -0.1, 0.1);
    getStateMachine().setDuration(std::min(duration, 3.0));
    Move::begin();
}

const world::action::ActionModel* Levitate::getMoveModel() const
{
    return &getActionModel();
}

void Levitate::setProgress(double progress)
{
    const ferun::core::Vector position = getPathPosition(progress);
    const ferun::core::Vector ahead = getPathPosition(progress + 0.05);
    ferun::core::Vector direction = ahead - getPathPosition(progress - 0.05);
    direction.w = ahead.w;
    applyHoverPitch(progress, direction);
    if (direction.getLengthSquared() <= 0.0f) {
        direction = unit.getForward();
    }
    direction.normalize();
    unit.placeAt(position, direction, 2);
    const ferun::core::Vector& placed = unit.getPosition();
    unit.setPosition({placed.x, placed.y, position.z + unit.getModelPosition().z, 1.0f});
}

void Levitate::onMoveEnd()
{
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    ferun::core::Blueprint* blueprint = scene::effect::EffectBlueprints::find(scene, "Effects/SmallCircularDust");
    if (blueprint == nullptr) {
        Move::onMoveEnd();
        return;
    }
    auto dust = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    dust->setBlueprint(blueprint);
    scene::effect::EffectBlueprints::runWithFrames(scene, *dust);
    dust->setAbsoluteCoordinates(true);
    dust->setPosition(unit.getWorldPosition());
    unit.add(*dust);
    scene.addToDeletionQueue(std::move(dust));
    Move::onMoveEnd();
}

JumpPack::JumpPack(Unit& unit, const world::action::Action& action) : Levitate(unit, action) {}

JumpPack::~JumpPack() { releaseThrusters(); }

void JumpPack::onMoveBegin()
{
    Move::onMoveBegin();
    releaseThrusters();
    thrusters = std::make_unique<effect::Thrusters>(unit);
}

void JumpPack::onMoveEnd()
{
    releaseThrusters();
    Levitate::onMoveEnd();
}

void JumpPack::releaseThrusters()
{
    if (!thrusters) {
        return;
    }
    thrusters->getFire().setEnabled(false);
    thrusters->getSmoke().setEnabled(false);
    unit.getUnitScene().getComponentScene().addToDeletionQueue(std::move(thrusters));
}

void Regroup::begin()
{
    const world::Unit& worldUnit = unit.getUnit();
    const ferun::core::Vector facing = worldUnit.getFacingDirection();
    ferun::core::Vector slot = worldUnit.getTile().getPosition() + unit.rotateOffset(facing);
    addPoint(unit.getPosition());
    addPoint(slot);
    if (!isPathRequiringMovement()) {
        getStateMachine().setState(nullptr);
        return;
    }
    getStateMachine().setDuration((path.back() - path.front()).getLength() / 128.0);
    Move::begin();
}

} // namespace brennix::scene::unit::state
