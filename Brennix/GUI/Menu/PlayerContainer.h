#pragma once

#include "Ferun/GUI/ContentContainer.h"
#include "Ferun/GUI/DropListListener.h"
#include "Ferun/GUI/TextBoxListener.h"

namespace ferun::gui {
class DropList;
class Image;
class TextBox;
} // namespace ferun::gui

namespace brennix::gui {
class GUI;
class PlayerStatusContainer;
}
namespace brennix::world {
class Player;
}

namespace brennix::gui::menu {

class LobbyHUD;

// One lobby row: a player's name, faction, colour, difficulty and team. Changes apply to the
// world's player at once where this machine's world is authoritative and announce the player's
// update; the lobby then refills the rows. Outside network games every row is editable.
class PlayerContainer : public ferun::gui::ContentContainer,
                        public ferun::gui::DropListListener,
                        public ferun::gui::TextBoxListener {
public:
    explicit PlayerContainer(GUI& gui);
    ~PlayerContainer() override;

    void onBlueprintBuilt() override;
    using ferun::gui::ContentContainer::onMessage;
    void onMessage(const ferun::gui::ComponentUnhoveredMessage& message) override;
    void onMessage(const ferun::gui::ComponentHoveredMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::gui::DropListListener::onMessage;
    void onMessage(const ferun::gui::DropListItemSelectedMessage& message) override;
    using ferun::gui::TextBoxListener::onMessage;
    void onMessage(const ferun::gui::TextBoxEditEndedMessage& message) override;

    // Every control filled from the player, with no selection message sent.
    void setPlayer(brennix::world::Player& next);
    void refreshDifficulties(brennix::world::Player& next);
    // Whether this machine may change the player.
    bool isEditable(const brennix::world::Player& next) const;

    brennix::world::Player* getPlayer() const { return player; }
    ferun::gui::DropList* getColorDropList() const { return colorDropList; }
    ferun::gui::DropList* getDifficultyDropList() const { return difficultyDropList; }
    ferun::gui::DropList* getFactionDropList() const { return factionDropList; }
    ferun::gui::DropList* getTeamDropList() const { return teamDropList; }
    ferun::gui::TextBox* getNameTextBox() const { return nameTextBox; }
    ferun::gui::Container* getSelectFactionContainer() const { return selectFactionContainer; }
    PlayerStatusContainer* getPlayerStatusContainer() const { return playerStatusContainer; }

private:
    // Announces the player's change to the player manager's listeners (the lobby among them).
    void sendUpdated();

    ferun::gui::ContentContainer* colorContainer = nullptr;
    ferun::gui::DropList* colorDropList = nullptr;
    ferun::gui::DropList* difficultyDropList = nullptr;
    ferun::gui::DropList* factionDropList = nullptr;
    ferun::gui::Image* factionImage = nullptr;
    GUI& gameGUI;
    ferun::gui::TextBox* nameTextBox = nullptr;
    brennix::world::Player* player = nullptr;
    PlayerStatusContainer* playerStatusContainer = nullptr;
    ferun::gui::Container* selectFactionContainer = nullptr;
    ferun::gui::DropList* teamDropList = nullptr;
};

} // namespace brennix::gui::menu
