#include "Brennix/Scene/Player/State/State.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Player/Player.h"
#include "Brennix/Scene/Player/State/StateMachine.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionModel.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <algorithm>
#include <memory>

using ferun::core::Random;
using ferun::scene::PresentationRandom;

namespace brennix::scene::player::state {

State::State(Player& player, const world::action::Action& action) : player(player), action(action) {}

const world::action::ActionModel& State::getActionModel() const
{
    return action.getModel();
}

unit::UnitScene& State::getScene() const
{
    return player.getScene();
}

StateMachine& State::getStateMachine() const
{
    return player.getStateMachine();
}

const world::Tile& State::getTargetTile() const
{
    const world::Tile* targetTile = player.getPlayer().getCurrentOrder().target;
    FERUN_ASSERT(targetTile);
    return *targetTile;
}

void State::addToTile(ferun::scene::Component& component, const world::Tile& tile) const
{
    getScene().addComponent(tile, component, 3, true);
}

void State::beginSounds()
{
    StateMachine& machine = getStateMachine();
    machine.setDuration(std::max(machine.getDuration(), 2.0));
    const world::action::ActionModel& model = getActionModel();
    playSound(model.sound, model.soundCount,
              static_cast<float>(Random::getReal(PresentationRandom::getEngine(), 0.9, 1.1)));
    playSound(model.voiceSound, model.voiceSoundCount, 1.0f);
}

void State::playSound(const std::string& name, std::uint32_t count, float pitch) const
{
    if (name.empty()) {
        return;
    }
    const world::Tile& tile = getTargetTile();
    std::string variant = name;
    if (count > 1) {
        variant += std::to_string(Random::getInt(PresentationRandom::getEngine(), 0u, count - 1));
    }
    getScene().playSound(tile, variant, getGroundPoint(tile), {0.0f, 0.0f, 0.0f, 1.0f}, pitch, true);
}

ferun::core::Vector State::getGroundPoint(const world::Tile& tile) const
{
    const ferun::core::Vector& position = tile.getPosition();
    return getScene().getPosition(position.x, position.y);
}

void State::placeSystem(const std::string& blueprint, const world::Tile& tile, const ferun::core::Vector& position) const
{
    ferun::scene::Scene& components = getScene().getComponentScene();
    ferun::core::Blueprint* found = effect::EffectBlueprints::find(components, blueprint);
    if (found == nullptr) {
        return;
    }
    auto system = std::make_unique<ferun::scene::SimpleParticleSystem>(&components);
    system->setBlueprint(found);
    effect::EffectBlueprints::runWithFrames(components, *system);
    system->setPosition(position);
    system->updateTransformation();
    addToTile(*system, tile);
    components.addToDeletionQueue(std::move(system));
}

} // namespace brennix::scene::player::state
