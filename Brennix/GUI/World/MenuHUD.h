#pragma once

#include "Brennix/World/Message/WorldListener.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/ListListener.h"

namespace ferun::gui {
class Label;
class List;
} // namespace ferun::gui

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldScreen;

// The in-game menu of the world screen: continue, save, load, back to the main menu and quit,
// with the game's version and its world seed (a click copies the seed). A game without network
// stands still while the menu is open: its turn timer stops and "continue" starts it again.
// The commands are list entries known by name; the captions are the blueprint's.
class MenuHUD : public ferun::gui::Container, public ferun::gui::ListListener, public brennix::world::WorldListener {
public:
    explicit MenuHUD(GUI& gui);
    ~MenuHUD() override;

    void onBlueprintBuilt() override;
    bool processInput() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldCreatedMessage& message) override;

    // Hides the world HUD and shows the menu, as the top bar's menu button does.
    void open();
    // The command of the entry of that name; an unknown name does nothing.
    void runCommand(const std::string& name);

    ferun::gui::List* getNavigationList() const { return navigationList; }
    ferun::gui::Label* getVersionLabel() const { return versionLabel; }
    ferun::gui::Label* getWorldSeedLabel() const { return worldSeedLabel; }

private:
    // The menu slides out, and what it leads to comes in.
    void closeWith(const char* hideEffect);
    void showWorldHUD();

    GUI& gameGUI;
    WorldScreen& worldScreen;
    ferun::gui::List* navigationList = nullptr;
    ferun::gui::Label* titleLabel = nullptr;
    ferun::gui::Label* versionLabel = nullptr;
    ferun::gui::Label* worldSeedLabel = nullptr;
};

} // namespace brennix::gui::world
