#include "Brennix/Scene/Unit/State/State.h"

#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/Source.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Video/Animation.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>

using ferun::core::Random;
using ferun::scene::PresentationRandom;

namespace brennix::scene::unit::state {

State::State(Unit& unit, const world::action::Action& action) : action(action), unit(unit)
{
    const world::action::ActionModel& model = getActionModel();
    if (model.animationCount == 1 && !model.animation.empty()) {
        animation = findAnimation(model.animation);
    }
    boneID = unit.findBone(model.bone);
}

State::~State() = default;

const world::action::ActionModel& State::getActionModel() const
{
    return action.getModel();
}

ferun::video::Animation* State::findAnimation(const std::string& name) const
{
    return unit.getVideo().getAnimationManager().find(name);
}

ferun::video::Animation& State::getAnimation(const std::string& name) const
{
    return unit.getVideo().getAnimationManager().get(name, true);
}

void State::begin()
{
    StateMachine& machine = getStateMachine();
    if (animation != nullptr) {
        unit.clearAnimations();
        const double speed = Random::getReal(PresentationRandom::getEngine(), 0.9, 1.1);
        unit.playAnimation(const_cast<ferun::video::Animation*>(animation), 0, speed);
        machine.setDuration(animation->getDuration() / speed);
    }
    // A plain state shows for at least half a second.
    machine.setDuration(std::max(machine.getDuration(), 0.5));
}

double State::getFrontAnimationSpeed() const
{
    const auto& queue = unit.getAnimationQueue();
    return queue.empty() ? 1.0 : queue.front().speed;
}

void State::update(double timeStep)
{
    static_cast<void>(timeStep);
    const world::action::ActionModel& model = getActionModel();
    const double speed = getFrontAnimationSpeed();
    const double time = getStateMachine().getElapsedTime();
    if (unit.isAudible() && !soundPlayed && time >= model.soundDelay / speed
        && (!model.soundFirstActingMemberOnly || isFirstActingMember())) {
        playSound(getSoundName(), getSoundCount(), -1.0);
        soundPlayed = true;
    }
    playVoiceSound();
}

void State::playVoiceSound()
{
    const world::action::ActionModel& model = getActionModel();
    const double speed = getFrontAnimationSpeed();
    const double time = getStateMachine().getElapsedTime();
    // The voice waits its delay times the speed, where the action sound divides by it.
    if (unit.isAudible() && !voiceSoundPlayed && time >= speed * model.voiceSoundDelay
        && (!model.voiceSoundFirstActingMemberOnly || isFirstActingMember())) {
        playSound(model.voiceSound, model.voiceSoundCount, 1.0);
        voiceSoundPlayed = true;
    }
}

const world::action::ActionModel* State::getMoveModel() const
{
    const world::action::Action* move = unit.getUnit().getActions().getMove();
    return move != nullptr ? &move->getModel() : nullptr;
}

std::string State::getSoundName() const
{
    return getActionModel().sound;
}

std::uint32_t State::getSoundCount() const
{
    return getActionModel().soundCount;
}

void State::playSound(const std::string& name, std::uint32_t count, double pitch)
{
    if (name.empty() || count == 0) {
        return;
    }
    world::Unit& worldUnit = unit.getUnit();
    world::Tile* target = worldUnit.getCurrentOrder().target;
    world::Tile* tile = target != nullptr ? target : &worldUnit.getTile();
    std::vector<world::Tile*> tiles;
    if (isSoundAlongPath() && !worldUnit.getPath().empty()) {
        tiles.push_back(worldUnit.getPath().front());
    }
    tiles.push_back(tile);
    if (pitch < 0.0) {
        pitch = unit.getAnimationQueue().empty() ? Random::getReal(PresentationRandom::getEngine(), 0.9, 1.1)
                                                 : getFrontAnimationSpeed();
    }
    std::string variant = name;
    if (count > 1) {
        variant += std::to_string(Random::getInt(PresentationRandom::getEngine(), 0u, count - 1));
    }
    const ferun::core::Vector direction = unit.getForward();
    const UnitScene& scene = unit.getUnitScene();
    for (const world::Tile* where : tiles) {
        const ferun::core::Vector& position = where->getPosition();
        scene.playSound(*where, variant, scene.getPosition(position.x, position.y), direction, static_cast<float>(pitch),
                        true);
    }
}

std::uint32_t State::getBoneID() const
{
    FERUN_ASSERT_MSG(boneID != -1u, unit.getUnit().getName());
    return boneID;
}

StateMachine& State::getStateMachine() const
{
    return unit.getStateMachine();
}

world::Tile& State::getTargetTile() const
{
    world::Tile* targetTile = unit.getUnit().getCurrentOrder().target;
    FERUN_ASSERT(targetTile);
    return *targetTile;
}

UnitGroup& State::getUnitGroupOnTile(const world::Tile& tile) const
{
    FERUN_ASSERT(tile.getUnit());
    return unit.getUnitScene().getUnitGroupManager().get(tile.getUnit()->getID());
}

UnitGroup& State::getUnitGroupOnTargetTile() const
{
    const world::Tile* tile = unit.getUnit().getCurrentOrder().target;
    FERUN_ASSERT(tile);
    return getUnitGroupOnTile(*tile);
}

bool State::isFirstActingMember() const
{
    UnitGroup* group = unit.getGroup();
    FERUN_ASSERT(group);
    return group->isFirstActingMember(unit);
}

bool State::isFar(const ferun::core::Vector& a, const ferun::core::Vector& b)
{
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    return x * x + y * y > 16.0f;
}

void State::stopMoveSound(ferun::audio::Source& source) const
{
    const world::action::ActionModel* model = getMoveModel();
    if (model == nullptr) {
        return;
    }
    if (source.isPlaying()) {
        source.stop(model->soundFadeOutDuration == 0.0 ? 0.33 : model->soundFadeOutDuration);
    }
    if (model->sound.empty()) {
        return;
    }
    const std::string name = model->sound + "End"
        + std::to_string(Random::getInt(PresentationRandom::getEngine(), 0u, std::max(model->soundCount, 1u) - 1));
    ferun::audio::Audio* audio = unit.getUnitScene().getComponentScene().getAudio();
    if (audio == nullptr || audio->getCachedSoundManager().find(name) == nullptr) {
        return;
    }
    const world::Tile& tile = unit.getUnit().getTile();
    unit.getUnitScene().playSound(tile, name, source.getPosition(), source.getDirection(), source.getPitch(), true);
}

} // namespace brennix::scene::unit::state
