#pragma once

#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Ferun/GUI/Button.h"

#include <cstdint>
#include <string>

namespace brennix::world {
class Actor;
class Player;
class World;
} // namespace brennix::world

namespace brennix::gui {
class GUI;
}

namespace brennix::network {
class Network;
}

namespace brennix::gui::world {

class WorldHUD;

// The large context button of the world HUD: it names the next thing the controlled player
// should do before the turn can end and does it when pressed, and when nothing is left it ends
// the player's turn. While the player waits for the others it shows a waiting caption.
class EndTurnButton : public ferun::gui::Button,
                      public brennix::world::BuildingGroupListener,
                      public brennix::world::PlayerListener,
                      public SelectionControllerListener,
                      public brennix::world::UnitListener,
                      public brennix::world::WorldListener {
public:
    enum class State : std::int32_t {
        ChooseResearch = 1,
        EndTurn = 2,
        ExecuteQueuedOrders = 3,
        ExitCity = 4,
        OrderCity = 5,
        OrderUnits = 6,
        Waiting = 7,
        SkipCity = 8,
        SkipUnit = 9,
    };

    explicit EndTurnButton(GUI& gui);
    ~EndTurnButton() override;

    using ferun::gui::Button::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using brennix::world::BuildingGroupListener::onMessage;
    void onMessage(const brennix::world::BuildingGroupUpdatedMessage& message) override;
    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerUpdatedMessage& message) override;
    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const PlayerSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitUpdatedMessage& message) override;
    void onMessage(const brennix::world::UnitRemovedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldCreatedMessage& message) override;
    void onMessage(const brennix::world::TurnStartedMessage& message) override;

    // Chooses the state, the caption and the hint from the controlled player's situation.
    void refresh() override;
    // Marks the controlled player ready; the world ends the turn group once everyone is.
    void endTurn();

    State getState() const { return state; }

private:
    void click();
    void skip(brennix::world::Actor& actor);
    // A joined machine's requests go through the game client's list to the host.
    network::Network* getNetwork() const;
    void setCaption(const std::string& key, const std::string& hintKey, State next, unsigned count, bool withCount);
    bool isControlled(const brennix::world::Player& player) const;

    State state = State::EndTurn;
    // The research screen was opened by the button this turn: closed without a choice, the
    // button goes on to what is next rather than asking again, so that the turn can be ended
    // from the keyboard.
    bool researchOffered = false;
    brennix::world::World& world;
    WorldHUD& worldHUD;
};

} // namespace brennix::gui::world
