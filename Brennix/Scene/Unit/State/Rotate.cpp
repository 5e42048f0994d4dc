#include "Brennix/Scene/Unit/State/Rotate.h"

#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/Scene/Weapon/Weapon.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/Scene.h"

#include <algorithm>
#include <cmath>

using ferun::core::Random;
using ferun::scene::PresentationRandom;

namespace brennix::scene::unit::state {

namespace {

ferun::core::Vector flatten(ferun::core::Vector direction, const ferun::core::Vector& otherwise)
{
    direction.z = 0.0f;
    direction.w = 1.0f;
    if (direction.x * direction.x + direction.y * direction.y < 0.001f) {
        direction = otherwise;
    }
    direction.normalize();
    return direction;
}

} // namespace

Rotate::~Rotate()
{
    if (soundSource && soundSource->isPlaying()) {
        // The mixer lets the fading sound play out and then discards it.
        soundSource->setOneShot(true);
        static_cast<void>(soundSource.release());
    }
}

void Rotate::drop()
{
    getStateMachine().setState(nullptr);
}

bool Rotate::hasTurningSound() const
{
    const world::Unit& worldUnit = unit.getUnit();
    return unit.isAudible() && !unit.getModel().isWalker() && worldUnit.getTraits().get("Vehicle") != nullptr
        && worldUnit.getActions().getMove() != nullptr;
}

void Rotate::begin()
{
    fromDirection = flatten(fromDirection, {1.0f, 0.0f, 0.0f, 1.0f});
    toDirection = flatten(toDirection, fromDirection);
    angle = ferun::core::Math::getAngle(fromDirection, toDirection);
    if (std::fabs(angle) < 5.0f) {
        drop();
        return;
    }
    const world::Unit& worldUnit = unit.getUnit();
    const world::Traits& traits = worldUnit.getTraits();
    double factor = 1.0;
    if (traits.get("Flyer") != nullptr || traits.get("Jetbike") != nullptr) {
        factor = 2.0;
    } else if (traits.get("Vehicle") != nullptr || worldUnit.isImmobile()) {
        factor = 4.0;
    }
    // Models with a rotation speed of 0 or below are refused when the unit types load.
    getStateMachine().setDuration(factor * 0.25 / unit.getModel().getRotationSpeed() * std::fabs(angle) / 180.0);
    // A turn moves the member as a step does, whether or not it is heard.
    unit.getEffects().onMovementBegin();

    ferun::audio::Audio* audio = unit.getUnitScene().getComponentScene().getAudio();
    if (hasTurningSound() && audio != nullptr) {
        const world::action::ActionModel& model = worldUnit.getActions().getMove()->getModel();
        if (!model.sound.empty()) {
            const std::string name =
                model.sound
                + std::to_string(Random::getInt(PresentationRandom::getEngine(), 0u, std::max(model.soundCount, 1u) - 1));
            soundSource = audio->getSourceFactory().createCachedSource("Effect", nullptr);
            soundSource->setSound(audio->getCachedSoundManager().find(name));
            soundSource->setPosition(unit.getWorldPosition());
            soundSource->setDirection(unit.getWorldForward());
            soundSource->setPitch(static_cast<float>(Random::getReal(PresentationRandom::getEngine(), 0.9, 1.1)));
            soundSource->play(0.1);
        }
    }
}

void Rotate::update(double timeStep)
{
    const StateMachine& machine = getStateMachine();
    const double duration = machine.getDuration();
    const float progress = duration > 0.0 ? static_cast<float>(std::clamp(machine.getElapsedTime() / duration, 0.0, 1.0)) : 0.0f;
    ferun::core::Vector direction = ferun::core::Math::rotateAroundZ(fromDirection, angle * progress);
    direction.normalize();
    ferun::core::Vector position = unit.getPosition() - unit.getModelPosition();
    position.w = unit.getPosition().w;
    unit.placeAt(position, direction, 2);
    unit.advanceUVOffset(timeStep * 0.33);
}

void Rotate::end()
{
    unit.getEffects().onMovementEnd();
    if (hasTurningSound() && soundSource) {
        stopMoveSound(*soundSource);
    }
}

void RotateToFace::begin()
{
    fromDirection = unit.getForward();
    // A structure stands still and turns its turrets: the turn starts where its first one points.
    if (unit.getUnit().isImmobile() && !unit.getWeapons().empty()) {
        const ferun::core::Matrix& turret = unit.getWeapons().front()->getRotation();
        const ferun::core::Vector axis(turret[0], turret[1], turret[2], 0.0f);
        if (axis.getLengthSquared() > 0.0f) {
            fromDirection = axis;
            fromDirection.normalize();
        }
    }
    fromDirection.w = 1.0f;
    toDirection = unit.getUnit().getFacingDirection();
    Rotate::begin();
}

void RotateToFullMove::begin()
{
    fromDirection = unit.getForward();
    fromDirection.w = 1.0f;
    const auto& path = unit.getUnit().getPath();
    if (path.size() >= 2) {
        toDirection = path[1]->getPosition() - path[0]->getPosition();
    } else {
        toDirection = ferun::core::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    }
    Rotate::begin();
}

void RotateToRegroup::begin()
{
    const world::Unit& worldUnit = unit.getUnit();
    const ferun::core::Vector facing = worldUnit.getFacingDirection();
    const ferun::core::Vector slot = worldUnit.getTile().getPosition() + unit.rotateOffset(facing);
    if (!isFar(unit.getPosition(), slot)) {
        drop();
        return;
    }
    fromDirection = unit.getForward();
    fromDirection.w = 1.0f;
    toDirection = slot - unit.getPosition();
    toDirection.w = slot.w;
    Rotate::begin();
}

} // namespace brennix::scene::unit::state
