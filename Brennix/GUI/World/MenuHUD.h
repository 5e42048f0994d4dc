#pragma once

#include "Brennix/World/Message/WorldListener.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/ListListener.h"

namespace ferun::gui {
class Image;
class Label;
class List;
} // namespace ferun::gui
namespace brennix::world {
class Player;
}

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldScreen;

// The in-game menu of the world screen: continue, save, load, settings, pausing the turn timer,
// switching simultaneous turns, surrender, back to the main menu and quit, with the game's version
// and its world seed (a click copies the seed). A game without network stands still while the
// menu is open: its turn timer stops and "continue" starts it again. In a hotseat game it is also
// the hand-over: it covers the map while the next player takes the seat, who starts the turn with
// "continue". The commands are list entries known by name; the captions are the blueprint's.
class MenuHUD : public ferun::gui::Container, public ferun::gui::ListListener, public brennix::world::WorldListener {
public:
    explicit MenuHUD(GUI& gui);
    ~MenuHUD() override;

    void onBlueprintBuilt() override;
    bool processInput() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    void onMessage(const ferun::gui::ComponentEffectEndedMessage& message) override;
    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldCreatedMessage& message) override;
    void onMessage(const brennix::world::ShowHotseatMenuMessage& message) override;
    void onMessage(const brennix::world::TurnStartedMessage& message) override;
    void onMessage(const brennix::world::TurnTimerUpdatedMessage& message) override;
    void onMessage(const brennix::world::WorldParametersUpdatedMessage& message) override;

    // Hides the world HUD and shows the menu, as the top bar's menu button does.
    void open();
    // The command of the entry of that name; an unknown name does nothing.
    void runCommand(const std::string& name);
    // The confirmed surrender of the controlled player: on the host's world at once, from a
    // joined machine as a request to the host.
    void surrender();

    // From the hand-over's message until the next turn starts or a world is made.
    bool isHotseatHandOver() const { return hotseatHandOver; }
    brennix::world::Player* getHotseatController() const { return hotseatController; }
    ferun::gui::Image* getBackgroundImage() const { return backgroundImage; }
    ferun::gui::Label* getTitleLabel() const { return titleLabel; }

    ferun::gui::List* getNavigationList() const { return navigationList; }
    ferun::gui::Label* getVersionLabel() const { return versionLabel; }
    ferun::gui::Label* getWorldSeedLabel() const { return worldSeedLabel; }

private:
    // The menu slides out, and what it leads to comes in.
    void closeWith(const char* hideEffect);
    void showWorldHUD();
    void toggleTurnTimer();
    void toggleSimultaneousTurns();
    // The seat goes to the next player once the menu has faded in over the map.
    void switchController();
    void setTitle(const std::string& text);
    // The menu's own title again; a new turn or a new world ends any hand-over.
    void endHandOver();

    GUI& gameGUI;
    WorldScreen& worldScreen;
    brennix::world::Player* hotseatController = nullptr;
    bool hotseatHandOver = false;
    ferun::gui::Image* backgroundImage = nullptr;
    ferun::gui::List* navigationList = nullptr;
    ferun::gui::Label* titleLabel = nullptr;
    ferun::gui::Label* versionLabel = nullptr;
    ferun::gui::Label* worldSeedLabel = nullptr;
};

} // namespace brennix::gui::world
