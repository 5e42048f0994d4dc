#pragma once

#include "Brennix/World/Player.h"
#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Ferun/Core/TimerListener.h"
#include "Ferun/GUI/ContentContainer.h"

#include <string>

namespace ferun::gui {
class Button;
class Label;
} // namespace ferun::gui
namespace brennix::world {
class Player;
class World;
} // namespace brennix::world
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldHUD;

// The strip at the top of the world HUD: the shown player's faction and name, the stock and
// per-turn change of each resource its faction uses (with a breakdown in each hint), and the
// turn with its timer. The shown player is the controlled one, or the owner of a selected city.
class TopBar : public ferun::gui::ContentContainer,
               public brennix::world::PlayerListener,
               public SelectionControllerListener,
               public ferun::core::TimerListener,
               public brennix::world::WorldListener {
public:
    explicit TopBar(GUI& gui);
    ~TopBar() override;

    void onBlueprintBuilt() override;
    using ferun::gui::ContentContainer::onMessage;
    // The menu button opens the in-game menu.
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerUpdatedMessage& message) override;
    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;
    using ferun::core::TimerListener::onMessage;
    void onMessage(const ferun::core::TimerProgressedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldCreatedMessage& message) override;
    void onMessage(const brennix::world::WorldParametersUpdatedMessage& message) override;
    void onMessage(const brennix::world::TurnTimerUpdatedMessage& message) override;
    void onMessage(const brennix::world::ControllerChangedMessage& message) override;

    void refreshResources();
    void refreshPlayerLabel();
    void refreshTurnLabel();

    const brennix::world::Player* getShownPlayer() const { return shownPlayer; }
    ferun::gui::Label* getPlayerLabel() const { return playerLabel; }
    ferun::gui::Label* getResourcesLabel() const { return resourcesLabel; }
    ferun::gui::Label* getTurnLabel() const { return turnLabel; }
    ferun::gui::Button* getMenuButton() const { return menuButton; }

private:
    // The owner of the selected city, else the controlled player.
    brennix::world::Player* findPlayerToShow() const;
    std::string text(const std::string& key) const;

    brennix::world::Player* shownPlayer = nullptr;
    brennix::world::World& world;
    WorldHUD& worldHUD;
    ferun::gui::Button* menuButton = nullptr;
    ferun::gui::Label* playerLabel = nullptr;
    ferun::gui::Label* resourcesLabel = nullptr;
    ferun::gui::Label* turnLabel = nullptr;
};

} // namespace brennix::gui::world
