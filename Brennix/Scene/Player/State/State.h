#pragma once

#include "Ferun/Core/State.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <string>

namespace ferun::scene {
class Component;
}

namespace brennix::world {
class Tile;
namespace action {
class Action;
class ActionModel;
} // namespace action
} // namespace brennix::world

namespace brennix::scene::unit {
class UnitScene;
}

namespace brennix::scene::player {
class Player;
}

namespace brennix::scene::player::state {

class StateMachine;

// One visual step of a player's order: it starts one-shot effects where the order lands, plays the
// action's sounds there and keeps the machine busy for a while. What it starts belongs to the
// scene (its deletion list or a tile's layer), never to the state.
class State : public ferun::core::State {
public:
    State(Player& player, const world::action::Action& action);

    void begin() override {}

    const world::action::Action& getAction() const { return action; }
    // Asserts "data->model".
    const world::action::ActionModel& getActionModel() const;
    unit::UnitScene& getScene() const;
    StateMachine& getStateMachine() const;

protected:
    // The target of the player's current order; asserts "targetTile".
    const world::Tile& getTargetTile() const;
    // Hangs the component in the tile's top layer at the world's animation speed.
    void addToTile(ferun::scene::Component& component, const world::Tile& tile) const;
    // At least 2 s on the machine, the action's sound at a drawn pitch, then its voice.
    void beginSounds();
    // Nothing for an empty name; else the name (with a drawn variant when there are several) on the
    // order's target tile, when the controlled player sees it. Asserts "targetTile".
    void playSound(const std::string& name, std::uint32_t count, float pitch) const;
    // The terrain point under the tile's centre.
    ferun::core::Vector getGroundPoint(const world::Tile& tile) const;
    // A one-shot particle system of the blueprint at the position, on the tile and then on the
    // scene's deletion list; left out (after one warning per name) when the data lacks the
    // blueprint.
    void placeSystem(const std::string& blueprint, const world::Tile& tile, const ferun::core::Vector& position) const;

    Player& player;
    const world::action::Action& action;
};

} // namespace brennix::scene::player::state
