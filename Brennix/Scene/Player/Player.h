#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Scene/Component.h"

#include <memory>

namespace brennix::world {
class Player;
}

namespace brennix::scene::unit {
class UnitScene;
}

namespace brennix::scene::player {

namespace state {
class StateMachine;
}

// The scene side of one world player (same id): the orders the player begins (strikes from orbit,
// deployments, blessings of its faction) are shown by its visual state machine. On an
// authoritative world it tells the world player when the visuals of a timed order have run out,
// so that the world does not wait for the order's whole duration; a replica never does. It draws
// nothing of its own.
class Player : public ferun::scene::Component, public ferun::core::Entity {
public:
    // A child of the scene root, updated on "Parallel0".
    Player(unit::UnitScene& scene, world::Player& player);
    ~Player() override;

    // The order the world player began replaces whatever the machine showed: its action's states,
    // then a pause of one second. Asserts "action".
    void animateOrder();
    // The machine at the animation speed while the current order is timed; the report of its end
    // once the machine ran empty.
    void update(double frameTime) override;

    bool isAwaitingCompletion() const { return awaitingCompletion; }
    world::Player& getPlayer() const { return player; }
    unit::UnitScene& getScene() const { return scene; }
    state::StateMachine& getStateMachine() const { return *stateMachine; }

private:
    bool awaitingCompletion = false;
    world::Player& player;
    unit::UnitScene& scene;
    std::unique_ptr<state::StateMachine> stateMachine;
};

} // namespace brennix::scene::player
