#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/Action/ActionManagerListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Ferun/GUI/Panel.h"

#include <memory>
#include <string>
#include <vector>

namespace ferun::gui {
class Container;
}
namespace brennix::world {
class Player;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class ActionButton;
class SelectionController;
class WorldHUD;

// The row of the controlled player's own actions, the faction-wide abilities of no unit or city,
// under the faction's title for them. Each shown action has a button; the n-th action of the
// player's list is bound to "Controls/PlayerAction" + n, counting the actions without a button
// too. The panel shows while the player has a shown action and no city is selected.
class PlayerActionsPanel : public ferun::gui::Panel,
                           public brennix::world::action::ActionManagerListener,
                           public brennix::world::PlayerListener,
                           public SelectionControllerListener {
public:
    explicit PlayerActionsPanel(GUI& gui);
    ~PlayerActionsPanel() override;

    // Title and buttons rebuilt for the player; shown with at least one button, else hidden.
    void refresh(brennix::world::Player& player);
    // The first button whose action's type has the name, shown or not; else none.
    ActionButton* findActionButton(const std::string& name) const;

    using brennix::world::action::ActionManagerListener::onMessage;
    void onMessage(const brennix::world::action::ActionRemovedMessage& message) override;
    void onMessage(const brennix::world::action::ActionUpdatedMessage& message) override;
    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerUpdatedMessage& message) override;
    using SelectionControllerListener::onMessage;
    void onMessage(const UnitSelectedMessage& message) override;
    void onMessage(const NothingSelectedMessage& message) override;
    void onMessage(const CitySelectedMessage& message) override;

    const std::vector<std::unique_ptr<ActionButton>>& getActionButtons() const { return actionButtons; }
    ferun::gui::Container* getContentContainer() const { return contentContainer; }

private:
    SelectionController& getSelectionController() const;
    // Rebuilt for the controlled player, when there is one.
    void refreshControlled();
    // Every button goes after the frame (one of them may be the one being pressed).
    void clearButtons();

    WorldHUD& worldHUD;
    std::vector<std::unique_ptr<ActionButton>> actionButtons;
    ferun::gui::Container* contentContainer = nullptr;
};

} // namespace brennix::gui::world
