#include "Brennix/Scene/Unit/State/Warp.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Effect/TeleportWork.h"
#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Scene/SphereParticleEmitter.h"

#include <memory>

namespace brennix::scene::unit::state {

Warp::Warp(Unit& unit, const world::action::Action& action, bool arriving) : State(unit, action), arriving(arriving) {}

void Warp::begin()
{
    State::begin();
    getStateMachine().setDuration(2.0);
}

void Warp::showEffect(const std::string& suffix) const
{
    ferun::scene::Scene& scene = unit.getUnitScene().getComponentScene();
    ferun::core::Blueprint* blueprint = scene::effect::EffectBlueprints::find(scene, "Effects/Warp" + suffix);
    if (blueprint == nullptr) {
        return;
    }
    auto system = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    system->applyBlueprint(*blueprint);
    scene::effect::EffectBlueprints::runWithFrames(scene, *system);
    if (ferun::core::Blueprint* emitterBlueprint =
            scene::effect::EffectBlueprints::find(scene, "Effects/Warp" + suffix + "Emitter")) {
        auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(&scene);
        emitter->applyBlueprint(*emitterBlueprint);
        emitter->clearUpdateQueues();
        unit.attachToCenterBone(*emitter, true);
        system->addEmitter(std::move(emitter));
    }
    unit.getUnitScene().addComponent(unit.getUnit().getTile(), *system, 3, true);
    scene.addToDeletionQueue(std::move(system));
}

void Warp::update(double timeStep)
{
    const double time = getStateMachine().getElapsedTime();
    if (phase == 0 && time >= 0.25) {
        phase = 1;
        showEffect("Sparks");
    } else if (phase == 1 && time >= 1.25) {
        phase = 2;
        showEffect("Flash");
    } else if (phase == 2 && time >= 1.5) {
        phase = 3;
        unit.setVisible(arriving);
    }
    State::update(timeStep);
}

void WarpIn::onQueued()
{
    unit.setVisible(false);
    getStateMachine().setRegroupSuppressed(true);
}

void WarpOut::end()
{
    Warp::end();
    unit.setFinished(true);
    unit.setDying(false);
    unit.setVisible(false);
}

void Teleport::begin()
{
    State::begin();
    getStateMachine().setDuration(2.0);
}

void Teleport::update(double timeStep)
{
    State::update(timeStep);
    if (!isFirstActingMember()) {
        return;
    }
    using Step = brennix::scene::effect::TeleportWork::Step;
    const double time = getStateMachine().getElapsedTime();
    Step step = Step::Sparks;
    if (phase == 0 && time >= 0.25) {
        step = Step::Sparks;
    } else if (phase == 1 && time >= 1.25) {
        step = Step::Flash;
    } else if (phase == 2 && time >= 1.5) {
        step = Step::Arrive;
    } else {
        return;
    }
    ++phase;
    ferun::scene::Scene& components = unit.getUnitScene().getComponentScene();
    for (const world::Tile* tile : action.getAffectedTiles()) {
        // A unit that died on arrival is not moved.
        if (tile->getUnit() != nullptr) {
            components.addToDeletionQueue(std::make_unique<brennix::scene::effect::TeleportWork>(
                unit.getUnitScene(), *tile, getEffectName(), step));
        }
    }
}

} // namespace brennix::scene::unit::state
