#include "Brennix/Scene/Player/Player.h"

#include "Brennix/Scene/Player/State/StateMachine.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Scene.h"

#include <exception>
#include <string>

namespace brennix::scene::player {

Player::Player(unit::UnitScene& scene, world::Player& player)
    : ferun::scene::Component(&scene.getComponentScene()),
      ferun::core::Entity(player.getID()),
      player(player),
      scene(scene),
      stateMachine(std::make_unique<state::StateMachine>(*this))
{
    ferun::scene::Scene& components = scene.getComponentScene();
    components.add(*this);
    addUpdateQueue(components.getUpdateQueueManager().get("Parallel0"));
}

Player::~Player()
{
    // Its states reach the player while they go.
    stateMachine.reset();
}

void Player::animateOrder()
{
    world::action::Action& action = player.getCurrentOrder().getAction();
    awaitingCompletion = action.getDurationInSeconds() > 0.0 && player.getWorld().isAuthoritative();
    stateMachine->reset();
    action.accept(*stateMachine);
    stateMachine->pushCompletionDelay();
}

void Player::update(double frameTime)
{
    const world::action::Action* action = player.getCurrentOrder().findAction();
    if (action != nullptr && action->getDurationInSeconds() > 0.0) {
        frameTime *= static_cast<double>(player.getWorld().getWorldParameters().animationSpeed);
    }
    try {
        stateMachine->update(frameTime);
    } catch (const std::exception& error) {
        // A visual that cannot be shown (no target tile, a mod's action without a model) is
        // dropped; the world's wait for the order still ends.
        FERUN_LOG_WARNING("Visual of player " + std::to_string(getID()) + " dropped: " + error.what());
        stateMachine->clear();
    }
    if (awaitingCompletion && stateMachine->isIdle()) {
        player.finishOrderSoon();
        awaitingCompletion = false;
    }
}

} // namespace brennix::scene::player
