#pragma once

#include "Brennix/GUI/Screen.h"

#include <memory>
#include <string>

namespace ferun::gui {
class Cinematic;
class Label;
} // namespace ferun::gui
namespace ferun::gui::effect {
class Effect;
}

namespace brennix::gui {
class LoadGameHUD;
class SettingsHUD;
}

namespace brennix::gui::menu {

class ConnectionController;
class CreditsHUD;
class DirectConnectHUD;
class ExtraHUD;
class LobbyHUD;
class MainMenuHUD;
class ModsHUD;
class MultiplayerHUD;
class PatchNotesHUD;
class SelectFactionHUD;

// The screen of everything outside a running game: the background clip, the version, the menu's
// music, and the menu HUDs of which one shows at a time. Every HUD finds the screen through the
// GUI's slot "menuScreen", binds itself into the member of its own name and reaches its siblings
// through those members; HUDs hand over by hiding one and showing the other with the sliding
// fades ("FadeOutLeft" and "FadeInRight" going deeper, "FadeOutRight" and "FadeInLeft" going back).
// The screen owns the connection controller through which its HUDs join network games.
class MenuScreen : public Screen {
public:
    explicit MenuScreen(GUI& gui);
    ~MenuScreen() override;

    void onBlueprintBuilt() override;
    bool processInput() override;
    ferun::gui::Container* getHUD() const override { return hudContainer; }
    using Screen::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;

    // The multiplayer page for a multiplayer game's parameters, else the main menu, with the
    // menu's music (which keeps playing when it already is the one track).
    void showEntryHUD(bool withEffect);
    // The world screen's way back from a game.
    void showStartPage(bool withEffect) { showEntryHUD(withEffect); }
    // The main menu's new game taken straight through the lobby's start: the stored settings
    // and players, then the load screen.
    void startNewGame();
    // A named effect of the GUI's registry (its fallback when missing) as the component's hide
    // or show effect, then the component hidden or shown with messages and effect.
    void hideWith(ferun::gui::Component& component, const std::string& effectName);
    void showWith(ferun::gui::Component& component, const std::string& effectName);
    // The effect of the GUI's registry, or none after a warning.
    ferun::gui::effect::Effect* findEffect(const std::string& name) const;

    ferun::gui::Label* getAdditionalContentLabel() const { return additionalContentLabel; }
    ferun::gui::Cinematic* getCinematic() const { return cinematic; }
    ConnectionController& getConnectionController() const { return *connectionController; }
    CreditsHUD* getCreditsHUD() const { return creditsHUD; }
    DirectConnectHUD* getDirectConnectHUD() const { return directConnectHUD; }
    ExtraHUD* getExtraHUD() const { return extraHUD; }
    LobbyHUD* getLobbyHUD() const { return lobbyHUD; }
    LoadGameHUD* getLoadGameHUD() const { return loadGameHUD; }
    MainMenuHUD* getMainMenuHUD() const { return mainMenuHUD; }
    ModsHUD* getModsHUD() const { return modsHUD; }
    MultiplayerHUD* getMultiplayerHUD() const { return multiplayerHUD; }
    PatchNotesHUD* getPatchNotesHUD() const { return patchNotesHUD; }
    SelectFactionHUD* getSelectFactionHUD() const { return selectFactionHUD; }
    SettingsHUD* getSettingsHUD() const { return settingsHUD; }
    ferun::gui::Label* getStatsLabel() const { return statsLabel; }
    ferun::gui::Label* getVersionLabel() const { return versionLabel; }

private:
    ferun::gui::Label* additionalContentLabel = nullptr;
    ferun::gui::Cinematic* cinematic = nullptr;
    std::unique_ptr<ConnectionController> connectionController;
    CreditsHUD* creditsHUD = nullptr;
    DirectConnectHUD* directConnectHUD = nullptr;
    ExtraHUD* extraHUD = nullptr;
    ferun::gui::Container* hudContainer = nullptr;
    LobbyHUD* lobbyHUD = nullptr;
    LoadGameHUD* loadGameHUD = nullptr;
    MainMenuHUD* mainMenuHUD = nullptr;
    ModsHUD* modsHUD = nullptr;
    MultiplayerHUD* multiplayerHUD = nullptr;
    PatchNotesHUD* patchNotesHUD = nullptr;
    SelectFactionHUD* selectFactionHUD = nullptr;
    SettingsHUD* settingsHUD = nullptr;
    ferun::gui::Label* statsLabel = nullptr;
    ferun::gui::Label* versionLabel = nullptr;
};

} // namespace brennix::gui::menu
