#include "Brennix/GUI/Menu/MenuScreen.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadGameHUD.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/Menu/ConnectionController.h"
#include "Brennix/GUI/Menu/DirectConnectHUD.h"
#include "Brennix/GUI/Menu/ExtraHUD.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MainMenuHUD.h"
#include "Brennix/GUI/Menu/MultiplayerHUD.h"
#include "Brennix/GUI/Menu/SelectFactionHUD.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Project.h"
#include "Ferun/Core/Version.h"
#include "Ferun/GUI/Cinematic.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/Label.h"

namespace brennix::gui::menu {

MenuScreen::MenuScreen(GUI& gui) : Screen(gui)
{
    gui.assignRegisteredComponent(*this, "menuScreen");
    connectionController = std::make_unique<ConnectionController>(*this);
    registerComponent("additionalContentLabel", additionalContentLabel);
    registerComponent("cinematic", cinematic);
    registerComponent("creditsHUD", creditsHUD);
    registerComponent("directConnectHUD", directConnectHUD);
    registerComponent("extraHUD", extraHUD);
    registerComponent("hudContainer", hudContainer);
    registerComponent("lobbyHUD", lobbyHUD);
    registerComponent("mainMenuHUD", mainMenuHUD);
    registerComponent("modsHUD", modsHUD);
    registerComponent("multiplayerHUD", multiplayerHUD);
    registerComponent("patchNotesHUD", patchNotesHUD);
    registerComponent("selectFactionHUD", selectFactionHUD);
    registerComponent("statsLabel", statsLabel);
    registerComponent("versionLabel", versionLabel);
    registerComponent("loadGameHUD", loadGameHUD);
    registerComponent("settingsHUD", settingsHUD);
    setBlueprint(&gui.getBlueprintManager().get("Menu/MenuScreen", true));
    setVisible(false, false, false);
    getListeners().add(*this);
    setProgressive(true);
}

MenuScreen::~MenuScreen() = default;

void MenuScreen::onBlueprintBuilt()
{
    Screen::onBlueprintBuilt();
    additionalContentLabel->setVisible(false, true, true);
    cinematic->play();
    const ferun::core::Version& version = ferun::core::Version::getRunning();
    versionLabel->setCaption(getCore().getProject().getName() + " " + version.getString() + " " + version.getName());
    versionLabel->setHint(version.getBranch() + " r" + version.getRevision() + " " + version.getBuild());
}

void MenuScreen::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == this) {
        showEntryHUD(false);
    }
}

void MenuScreen::showEntryHUD(bool withEffect)
{
    GUI& gui = getGameGUI();
    // A multiplayer game leads back to the multiplayer screen, any other to the main menu.
    ferun::gui::Container* entry = mainMenuHUD;
    if (gui.getWorld().getWorldParameters().multiplayer && multiplayerHUD != nullptr) {
        entry = multiplayerHUD;
    }
    entry->setVisible(true, true, withEffect);
    gui.setMusic("Music/MenuTheme");
}

void MenuScreen::startNewGame()
{
    hideHUD();
    getGameGUI().getWorld().getWorldParameters().multiplayer = false;
    getGameGUI().getWorld().setAuthoritative(true);
    lobbyHUD->setupNewGame();
    lobbyHUD->setVisible(true, true, false);
    lobbyHUD->toggleReady();
}

ferun::gui::effect::Effect* MenuScreen::findEffect(const std::string& name) const
{
    ferun::gui::effect::Effect* effect = getGameGUI().getEffectManager().find(name);
    // Without its effect a HUD still switches, at once.
    if (effect == nullptr) {
        FERUN_LOG_WARNING("Effect \"" + name + "\" not found.");
    }
    return effect;
}

bool MenuScreen::processInput()
{
    // Quick load from any page of the menu: the single-player quick save, loaded as a new game is
    // made. The lobby and a join under way belong to a session, whose world the key leaves alone.
    const bool inSession = (lobbyHUD != nullptr && lobbyHUD->isVisible()) || connectionController->isJoining() ||
                           connectionController->isConnected();
    if (loadGameHUD != nullptr && !inSession && isControlPressed(*this, "Controls/QuickLoad")) {
        brennix::world::World& world = getGameGUI().getWorld();
        brennix::world::parameter::WorldParameters& parameters = world.getWorldParameters();
        const bool multiplayer = parameters.multiplayer;
        const bool authoritative = world.isAuthoritative();
        parameters.multiplayer = false;
        world.setAuthoritative(true);
        if (loadGameHUD->quickLoad()) {
            // The page the key was pressed on goes with the menu; the way back shows the entry page.
            hideHUD();
        } else {
            // Without a quick save nothing happens, and the page keeps the game it was for.
            parameters.multiplayer = multiplayer;
            world.setAuthoritative(authoritative);
        }
        return true;
    }
    return Screen::processInput();
}

void MenuScreen::hideWith(ferun::gui::Component& component, const std::string& effectName)
{
    component.setHideEffect(findEffect(effectName));
    component.setVisible(false, true, true);
}

void MenuScreen::showWith(ferun::gui::Component& component, const std::string& effectName)
{
    component.setShowEffect(findEffect(effectName));
    component.setVisible(true, true, true);
}

} // namespace brennix::gui::menu
