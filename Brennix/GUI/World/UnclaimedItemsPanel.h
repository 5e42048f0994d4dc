#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Ferun/GUI/Panel.h"

#include <memory>
#include <utility>
#include <vector>

namespace ferun::gui {
class Container;
class ImageButton;
} // namespace ferun::gui
namespace brennix::world {
class Item;
class Player;
class World;
} // namespace brennix::world
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class SelectionController;
class WorldHUD;

// The items a player owns that no unit carries yet, as a row of buttons: a click gives one to
// the selected unit when it has a free slot, on the world that keeps the game or by asking its
// host. The row shows the selected unit's player's items where the controlled player may see
// them, else the controlled player's own, and hides while a city is selected or the row is empty.
class UnclaimedItemsPanel : public ferun::gui::Panel,
                            public SelectionControllerListener,
                            public brennix::world::PlayerListener {
public:
    explicit UnclaimedItemsPanel(GUI& gui);
    ~UnclaimedItemsPanel() override;

    // The buttons rebuilt for the player's unclaimed items.
    void refresh(brennix::world::Player& player);

    using ferun::gui::Panel::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const PlayerSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;
    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerUpdatedMessage& message) override;

    using Entry = std::pair<std::unique_ptr<ferun::gui::ImageButton>, brennix::world::Item*>;
    const std::vector<Entry>& getEntries() const { return entries; }

private:
    brennix::world::World& getWorld() const;
    SelectionController& getSelectionController() const;
    // The player if the controlled player may see its items, else the controlled player.
    void refreshShown(brennix::world::Player* player);
    void clearEntries();

    WorldHUD& worldHUD;
    std::vector<Entry> entries;
    ferun::gui::Container* contentContainer = nullptr;
};

} // namespace brennix::gui::world
