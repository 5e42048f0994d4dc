#include "Brennix/GUI/Menu/MainMenuHUD.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadGameHUD.h"
#include "Brennix/GUI/Menu/ExtraHUD.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/Menu/MultiplayerHUD.h"
#include "Brennix/GUI/Menu/PatchNotesHUD.h"
#include "Brennix/GUI/SettingsHUD.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/SavedGames.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Version.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"

#include <filesystem>
#include <system_error>

namespace brennix::gui::menu {

namespace {

void setLabelColor(ferun::gui::ListItem* item, const ferun::core::Color& color)
{
    if (auto* labeled = dynamic_cast<ferun::gui::LabeledListItem*>(item)) {
        labeled->getLabel()->setColor(color);
    }
}

bool hasFiles(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && !std::filesystem::is_empty(folder, error) && !error;
}

} // namespace

MainMenuHUD::MainMenuHUD(GUI& gui) : ferun::gui::Container(gui), gameGUI(gui), menuScreen(gui.getMenuScreen())
{
    FERUN_ASSERT(menuScreen);
    menuScreen->assignRegisteredComponent(*this, "mainMenuHUD");
    registerComponent("navigationList", navigationList);
    setBlueprint(&gui.getBlueprintManager().get("Menu/MainMenuHUD", true));
    setVisible(false, false, false);
    getListeners().add(*this);
}

MainMenuHUD::~MainMenuHUD() = default;

void MainMenuHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    navigationList->getListListeners().add(*this);
}

bool MainMenuHUD::hasSavedGames() const
{
    return hasFiles(brennix::world::SavedGames::getSinglePlayerDirectory(getCore())) ||
           hasFiles(brennix::world::SavedGames::getMultiplayerDirectory(getCore()));
}

void MainMenuHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component != this) {
        return;
    }
    // A list does not report the entry that is selected already: coming back, every entry
    // answers its first press again.
    navigationList->selectItem(static_cast<ferun::gui::ListItem*>(nullptr), false);
    ferun::core::ColorManager& colors = getCore().getColorManager();
    const ferun::core::Color& red = colors.get("GUI/Red", true);
    const ferun::core::Color& text = colors.get("GUI/Text", true);
    ferun::gui::ListItem* continueItem = navigationList->findItem("continue");
    ferun::gui::ListItem* introductionItem = navigationList->findItem("introductionGame");
    ferun::gui::ListItem* newGameItem = navigationList->findItem("newGame");
    ferun::gui::ListItem* loadGameItem = navigationList->findItem("loadGame");
    ferun::gui::ListItem* patchNotesItem = navigationList->findItem("patchNotes");
    const bool anySaves = hasSavedGames();
    LoadGameHUD* loadGameHUD = menuScreen->getLoadGameHUD();
    // The newest save this version can load, named in the entry's hint.
    const std::pair<std::filesystem::path, std::string> latest =
        loadGameHUD != nullptr ? loadGameHUD->findLatestSave() : std::pair<std::filesystem::path, std::string>();
    const bool canContinue = !latest.first.empty();
    if (continueItem != nullptr) {
        continueItem->setEnabled(canContinue);
        continueItem->setHint(canContinue ? ferun::core::XMLParser::escape(latest.second) : std::string());
    }
    // The entry the player most likely wants is red; the others keep what earlier showings gave them.
    if (canContinue) {
        setLabelColor(continueItem, red);
        setLabelColor(newGameItem, text);
    } else if (anySaves) {
        setLabelColor(newGameItem, red);
    } else {
        setLabelColor(introductionItem, red);
    }
    if (loadGameItem != nullptr) {
        loadGameItem->setEnabled(anySaves && loadGameHUD != nullptr);
    }
    if (ferun::gui::ListItem* settingsItem = navigationList->findItem("settings")) {
        settingsItem->setEnabled(menuScreen->getSettingsHUD() != nullptr);
    }
    const ferun::core::Configuration& configuration = getCore().getConfiguration();
    const std::string* lastVersion = configuration.find("General/LastVersion");
    const std::string* shown = configuration.find("General/ShownPatchNotes");
    bool unread = anySaves && lastVersion != nullptr && !lastVersion->empty();
    if (unread && shown != nullptr) {
        for (const std::string_view entry : ferun::core::Configuration::getListEntries(*shown)) {
            unread = unread && entry != ferun::core::Version::getRunning().getString();
        }
    }
    setLabelColor(patchNotesItem, unread ? red : text);
}

void MainMenuHUD::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (&message.list != navigationList) {
        return;
    }
    const std::string name = message.item.getName();
    brennix::world::World& world = gameGUI.getWorld();
    if ((name == "continue" || name == "loadGame") && message.item.isEnabled() && menuScreen->getLoadGameHUD() != nullptr) {
        // A save is loaded as a new game is made: on this machine, without network.
        world.getWorldParameters().multiplayer = false;
        world.setAuthoritative(true);
        LoadGameHUD& loadGameHUD = *menuScreen->getLoadGameHUD();
        if (name == "continue") {
            loadGameHUD.continueLatest();
            return;
        }
        setVisible(false, true, true);
        loadGameHUD.setPreviousComponent(this);
        menuScreen->showWith(loadGameHUD, "FadeInRight");
    } else if (name == "newGame" || name == "introductionGame") {
        world.getWorldParameters().multiplayer = false;
        world.setAuthoritative(true);
        LobbyHUD& lobby = *menuScreen->getLobbyHUD();
        if (name == "newGame") {
            lobby.setupNewGame();
        } else {
            lobby.setupIntroductionGame();
        }
        setVisible(false, true, true);
        menuScreen->showWith(lobby, "FadeInRight");
        if (name == "introductionGame") {
            lobby.toggleReady();
        }
    } else if (name == "multiplayer") {
        world.getWorldParameters().multiplayer = true;
        setVisible(false, true, true);
        menuScreen->showWith(*menuScreen->getMultiplayerHUD(), "FadeInRight");
    } else if (name == "extra") {
        setVisible(false, true, true);
        menuScreen->getExtraHUD()->setVisible(true, true, true);
    } else if (name == "patchNotes") {
        setVisible(false, true, true);
        menuScreen->getPatchNotesHUD()->setVisible(true, true, true);
    } else if (name == "settings" && menuScreen->getSettingsHUD() != nullptr) {
        SettingsHUD& settings = *menuScreen->getSettingsHUD();
        setVisible(false, true, true);
        settings.setReturnHUD(this);
        menuScreen->showWith(settings, "FadeInRight");
    } else if (name == "quit") {
        gameGUI.setQuit(true);
    }
}

} // namespace brennix::gui::menu
