#include "Brennix/GUI/SaveLoadHUD.h"

#include "Brennix/Application.h"
#include "Brennix/Constants.h"
#include "Brennix/Data.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Menu/MainMenuHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/SaveFolder.h"
#include "Brennix/GUI/SaveListItem.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/SavedGames.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Executable.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/List.h"

#include <memory>
#include <system_error>
#include <vector>

namespace brennix::gui {

namespace {

bool holdsAnything(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && !std::filesystem::is_empty(folder, error) && !error;
}

bool isFolder(const std::filesystem::path& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

} // namespace

SaveLoadHUD::SaveLoadHUD(GUI& gui) : ferun::gui::Container(gui), gameGUI(gui)
{
    registerComponent("cancelButton", cancelButton);
    registerComponent("deleteButton", deleteButton);
    registerComponent("enterButton", enterButton);
    registerComponent("fileList", fileList);
    registerComponent("messageLabel", messageLabel);
    registerComponent("navigationList", navigationList);
    // What lies behind the screen gets no input through it.
    setHandleSelf(true);
    getListeners().add(*this);
    // The scenarios ship with the data, beside the world's definitions.
    const Data* data = gui.getApplication().getData();
    scenariosDirectory = (data != nullptr ? data->getBaseDirectory()
                                          : ferun::core::Executable::getRunningProgramDirectory() / dataDirectory) /
                         "World" / "Scenarios" / "";
}

SaveLoadHUD::~SaveLoadHUD() = default;

void SaveLoadHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    cancelButton->getListeners().add(*this);
    deleteButton->getListeners().add(*this);
    enterButton->getListeners().add(*this);
    fileList->getListListeners().add(*this);
    navigationList->getListListeners().add(*this);
}

std::filesystem::path SaveLoadHUD::getSaveDirectory() const
{
    const ferun::core::Core& core = getCore();
    return gameGUI.getWorld().getWorldParameters().multiplayer ? brennix::world::SavedGames::getMultiplayerDirectory(core)
                                                               : brennix::world::SavedGames::getSinglePlayerDirectory(core);
}

std::pair<std::filesystem::path, std::string> SaveLoadHUD::findLatestSave() const
{
    return SaveFolder::findLatest(brennix::world::SavedGames::getSinglePlayerDirectory(getCore()));
}

bool SaveLoadHUD::hasSavedGames() const
{
    return holdsAnything(brennix::world::SavedGames::getSinglePlayerDirectory(getCore())) ||
           holdsAnything(brennix::world::SavedGames::getMultiplayerDirectory(getCore()));
}

void SaveLoadHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component != this) {
        return;
    }
    // Selecting anew reads the folder again, also when the entry was selected already.
    navigationList->selectItem(static_cast<ferun::gui::ListItem*>(nullptr), false);
    navigationList->selectItem(gameGUI.getWorld().getWorldParameters().multiplayer ? "multiplayer" : "singlePlayer", true);
}

void SaveLoadHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == cancelButton) {
        close();
    } else if (&message.component == deleteButton && deleteButton->isEnabled()) {
        confirmDelete();
    } else if (&message.component == enterButton && enterButton->isEnabled()) {
        if (SaveListItem* entry = getSelectedEntry()) {
            activate(entry->getPath());
        }
    }
}

void SaveLoadHUD::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (&message.list == fileList) {
        updateButtons();
        return;
    }
    if (&message.list != navigationList) {
        return;
    }
    const std::string name = message.item.getName();
    if (name == "multiplayer") {
        baseDirectory = brennix::world::SavedGames::getMultiplayerDirectory(getCore());
        showingScenarios = false;
    } else if (name == "scenarios") {
        baseDirectory = scenariosDirectory;
        showingScenarios = true;
    } else if (name == "singlePlayer") {
        baseDirectory = brennix::world::SavedGames::getSinglePlayerDirectory(getCore());
        showingScenarios = false;
    }
    currentDirectory = baseDirectory;
    refresh();
}

void SaveLoadHUD::onMessage(const ferun::gui::ListItemDoublePressedMessage& message)
{
    if (&message.list != fileList) {
        return;
    }
    const auto* entry = dynamic_cast<const SaveListItem*>(&message.item);
    if (entry != nullptr && entry->isLoadable()) {
        activate(entry->getPath());
    }
}

void SaveLoadHUD::activate(const std::filesystem::path& path) { enterDirectory(path); }

bool SaveLoadHUD::enterDirectory(const std::filesystem::path& path)
{
    if (!isFolder(path)) {
        return false;
    }
    currentDirectory = path;
    refresh();
    return true;
}

void SaveLoadHUD::refresh()
{
    rebuildFileList();
    updateButtons();
}

void SaveLoadHUD::rebuildFileList()
{
    if (baseDirectory.empty()) {
        return;
    }
    fileList->clear();
    std::string error;
    std::vector<SaveFolder::Entry> entries;
    std::error_code missing;
    // An installation without scenarios has none to show; a save folder that went is an error.
    if (!showingScenarios || std::filesystem::exists(currentDirectory, missing)) {
        entries = SaveFolder::list(
            currentDirectory, baseDirectory, [this](const std::string& key) { return getText(*this, key); }, error);
    }
    for (const SaveFolder::Entry& entry : entries) {
        auto item = std::make_unique<SaveListItem>(getGUI(), entry.path, entry.folder, entry.loadable);
        item->getLabel()->setCaption(ferun::core::UTF32String(entry.caption));
        item->setHint(entry.details);
        fileList->addItem(std::move(item));
    }
    if (error.empty()) {
        showMessage({});
    } else {
        FERUN_LOG_WARNING("The saves in \"" + currentDirectory.string() + "\" cannot be listed: " + error);
        showMessage("<style color='GUI/Red'/>" +
                    menu::formatText(getText(*this, "Messages/SaveFolderUnreadable"),
                                     ferun::core::XMLParser::escape(currentDirectory.string())) +
                    " " + ferun::core::XMLParser::escape(error));
    }
    if (fileList->getSelectedItem() == nullptr && fileList->getItemCount() != 0) {
        fileList->selectItem(0u, true);
    }
}

SaveListItem* SaveLoadHUD::getSelectedEntry() const
{
    return dynamic_cast<SaveListItem*>(fileList->getSelectedItem());
}

void SaveLoadHUD::updateButtons()
{
    const SaveListItem* entry = getSelectedEntry();
    const bool save = entry != nullptr && !entry->isFolder();
    // A scenario is begun by a double press alone, and the installation's files stay.
    deleteButton->setEnabled(save && !showingScenarios);
    enterButton->getLabel()->setCaption(ferun::core::UTF32String(save ? getEnterText() : getText(*this, "GUI/Enter")));
    enterButton->setEnabled(entry != nullptr && (!save || (entry->isLoadable() && !showingScenarios)));
}

void SaveLoadHUD::showMessage(const std::string& text)
{
    messageLabel->setCaption(ferun::core::UTF32String(text));
    messageLabel->setVisible(!text.empty(), false, false);
}

void SaveLoadHUD::confirmDelete()
{
    const SaveListItem* entry = getSelectedEntry();
    if (entry == nullptr) {
        return;
    }
    StatusPanel::Parameters parameters;
    parameters.width = 420;
    parameters.title = getText(*this, "Messages/Warning");
    parameters.text = menu::formatText(getText(*this, "Messages/ConfirmDelete"),
                                       ferun::core::XMLParser::escape(entry->getPath().filename().string()));
    parameters.onOK = [this] { deleteSelectedSave(); };
    gameGUI.getStatusPanel()->show(parameters);
}

void SaveLoadHUD::deleteSelectedSave()
{
    const SaveListItem* entry = getSelectedEntry();
    if (entry == nullptr || entry->isFolder() || showingScenarios) {
        return;
    }
    std::error_code error;
    std::filesystem::remove(entry->getPath(), error);
    if (error) {
        FERUN_LOG_WARNING("\"" + entry->getPath().string() + "\" could not be deleted: " + error.message());
    }
    refresh();
}

void SaveLoadHUD::close()
{
    setVisible(false, true, true);
    if (previousComponent != nullptr) {
        ferun::gui::Component* previous = previousComponent;
        previousComponent = nullptr;
        previous->setVisible(true, true, true);
        return;
    }
    if (menu::MenuScreen* menu = gameGUI.getMenuScreen()) {
        menu->setVisible(false, true, true);
        if (menu->getMainMenuHUD() != nullptr) {
            menu->getMainMenuHUD()->setVisible(false, true, true);
        }
    }
    if (world::WorldScreen* worldScreen = gameGUI.getWorldScreen()) {
        worldScreen->setVisible(true, true, true);
        if (worldScreen->getWorldHUD() != nullptr) {
            worldScreen->getWorldHUD()->setVisible(true, true, true);
        }
    }
}

} // namespace brennix::gui
