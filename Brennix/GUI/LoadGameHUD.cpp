#include "Brennix/GUI/LoadGameHUD.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/LoadScreen.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MainMenuHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/ShowLoadScreenMessage.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/SaveGame.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/GUI/ComponentMessage.h"

#include <exception>
#include <system_error>

namespace brennix::gui {

LoadGameHUD::LoadGameHUD(GUI& gui) : SaveLoadHUD(gui)
{
    setBlueprint(&gui.getBlueprintManager().get("LoadGameHUD", true));
    setVisible(false, false, false);
}

LoadGameHUD::~LoadGameHUD()
{
    if (LoadScreen* loadScreen = getGameGUI().getLoadScreen()) {
        loadScreen->getListeners().remove(*this);
    }
}

void LoadGameHUD::activate(const std::filesystem::path& path)
{
    if (!enterDirectory(path)) {
        load(path);
    }
}

std::string LoadGameHUD::getEnterText() const { return getText(*this, "GUI/Load"); }

bool LoadGameHUD::continueLatest() { return load(findLatestSave().first); }

bool LoadGameHUD::quickLoad()
{
    return load(getSaveDirectory() / (std::string("Quick Save 1") + brennix::world::SaveGame::extension));
}

bool LoadGameHUD::load(const std::filesystem::path& path)
{
    GUI& gui = getGameGUI();
    brennix::world::World& world = gui.getWorld();
    std::error_code error;
    if (!world.isAuthoritative() || !pendingLoadPath.empty() || path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    // Checked before anything is hidden: a save of another version is refused where it was chosen.
    bool supported = false;
    try {
        supported = brennix::world::SaveGame::loadVersion(path).isSupported();
    } catch (const std::exception&) {
    }
    if (!supported) {
        gui.getStatusPanel()->showError(
            getText(*this, "Messages/Error"),
            menu::formatText(getText(*this, "Messages/SaveNotLoadable"), ferun::core::XMLParser::escape(path.stem().string())));
        return false;
    }
    pendingLoadPath = path;
    setVisible(false, true, true);
    if (menu::MenuScreen* menu = gui.getMenuScreen()) {
        menu->setVisible(false, true, true);
        if (menu->getMainMenuHUD() != nullptr) {
            menu->getMainMenuHUD()->setVisible(false, true, true);
        }
        if (menu->getLobbyHUD() != nullptr) {
            menu->getLobbyHUD()->setVisible(false, true, true);
        }
    }
    if (world::WorldScreen* worldScreen = gui.getWorldScreen()) {
        worldScreen->setVisible(false, true, true);
    }
    LoadScreen& loadScreen = *gui.getLoadScreen();
    world.getListeners().add(loadScreen);
    loadScreen.getListeners().add(*this);
    loadScreen.setVisible(true, true, true);
    // A host's clients show their load screens before the host's world is replaced; without
    // connections nothing is sent.
    if (brennix::network::Network* network = gui.getApplication().getNetwork()) {
        network->getServerListeners().send(brennix::network::ShowLoadScreenMessage(-1));
    }
    return true;
}

void LoadGameHUD::onMessage(const ferun::gui::ComponentEffectEndedMessage& message)
{
    LoadScreen* loadScreen = getGameGUI().getLoadScreen();
    if (&message.component != loadScreen || &message.effect != loadScreen->getShowEffect() || pendingLoadPath.empty()) {
        SaveLoadHUD::onMessage(message);
        return;
    }
    loadScreen->getListeners().remove(*this);
    const std::filesystem::path path = std::move(pendingLoadPath);
    pendingLoadPath.clear();
    try {
        getGameGUI().getWorld().loadFromFile(path);
    } catch (const std::exception& exception) {
        FERUN_LOG_WARNING("Error loading \"" + path.string() + "\": " + exception.what());
        failLoad(exception.what());
    }
}

void LoadGameHUD::failLoad(const std::string& reason)
{
    GUI& gui = getGameGUI();
    brennix::world::World& world = gui.getWorld();
    LoadScreen& loadScreen = *gui.getLoadScreen();
    world.getListeners().remove(loadScreen);
    if (world::WorldScreen* worldScreen = gui.getWorldScreen()) {
        worldScreen->hideHUD();
        worldScreen->leaveSession();
    }
    world.clear(true);
    loadScreen.setVisible(false, true, true);
    if (menu::MenuScreen* menu = gui.getMenuScreen()) {
        menu->showStartPage(false);
        menu->setVisible(true, true, true);
    }
    gui.getStatusPanel()->showError(getText(*this, "Messages/Error"),
                                    menu::formatText(getText(*this, "Messages/LoadFailed"), ferun::core::XMLParser::escape(reason)));
}

} // namespace brennix::gui
