#pragma once

#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/ListListener.h"

namespace ferun::gui {
class List;
}

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::menu {

class MenuScreen;

// The first page of the menu: a list of entries known by their names ("newGame",
// "introductionGame", "extra", "quit" ...). Each showing marks the entry the player most likely
// wants in red and whether this version's patch notes are still unread.
class MainMenuHUD : public ferun::gui::Container, public ferun::gui::ListListener {
public:
    explicit MainMenuHUD(GUI& gui);
    ~MainMenuHUD() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;

    // Whether any saved game exists: single-player or multiplayer.
    bool hasSavedGames() const;

    ferun::gui::List* getNavigationList() const { return navigationList; }

private:
    GUI& gameGUI;
    MenuScreen* menuScreen;
    ferun::gui::List* navigationList = nullptr;
};

} // namespace brennix::gui::menu
