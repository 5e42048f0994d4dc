#include "Brennix/GUI/SaveGameHUD.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/SaveName.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Message/WorldMessage.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/SaveGame.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/TextBox.h"

#include <system_error>

namespace brennix::gui {

namespace {

std::filesystem::path numbered(const std::filesystem::path& base, int number)
{
    return base.string() + std::to_string(number) + brennix::world::SaveGame::extension;
}

} // namespace

SaveGameHUD::SaveGameHUD(GUI& gui) : SaveLoadHUD(gui)
{
    registerComponent("nameTextBox", nameTextBox);
    registerComponent("newButton", newButton);
    setBlueprint(&gui.getBlueprintManager().get("SaveGameHUD", true));
    setVisible(false, false, false);
    gui.getWorld().getListeners().add(*this);
}

SaveGameHUD::~SaveGameHUD() { getGameGUI().getWorld().getListeners().remove(*this); }

void SaveGameHUD::onBlueprintBuilt()
{
    SaveLoadHUD::onBlueprintBuilt();
    newButton->getListeners().add(*this);
    nameTextBox->ferun::core::Listenable<ferun::gui::TextBoxListener>::getListeners().add(*this);
    nameTextBox->setMaxLength(SaveName::maxSize);
}

std::string SaveGameHUD::getEnterText() const { return getText(*this, "GUI/Overwrite"); }

void SaveGameHUD::activate(const std::filesystem::path& path)
{
    if (enterDirectory(path)) {
        return;
    }
    savePath = path;
    confirmOverwrite();
}

void SaveGameHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    SaveLoadHUD::onMessage(message);
    if (&message.component == this) {
        nameTextBox->setText({});
        checkName();
    }
}

void SaveGameHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    SaveLoadHUD::onMessage(message);
    if (&message.component == newButton && newButton->isEnabled()) {
        saveUnderTypedName();
    }
}

void SaveGameHUD::onMessage(const ferun::gui::TextBoxEditedMessage& message)
{
    if (&message.textBox == nameTextBox) {
        checkName();
    }
}

void SaveGameHUD::checkName()
{
    // Only the text is judged here: the disk is touched when the player saves.
    const std::string problem = SaveName::check(nameTextBox->getText());
    newButton->setEnabled(problem.empty());
    // An empty box needs no scolding: the disabled button says enough.
    showMessage(problem.empty() || nameTextBox->getText().empty() ? std::string()
                                                                  : "<style color='GUI/Red'/>" + getText(*this, problem));
}

void SaveGameHUD::saveUnderTypedName()
{
    const std::string name = nameTextBox->getText();
    if (!SaveName::check(name).empty()) {
        checkName();
        return;
    }
    savePath = getCurrentDirectory() / (name + brennix::world::SaveGame::extension);
    std::error_code error;
    if (std::filesystem::exists(savePath, error)) {
        confirmOverwrite();
    } else {
        save();
    }
}

void SaveGameHUD::confirmOverwrite()
{
    StatusPanel::Parameters parameters;
    parameters.width = 420;
    parameters.title = getText(*this, "Messages/Warning");
    parameters.text = menu::formatText(getText(*this, "Messages/ConfirmOverwrite"),
                                       ferun::core::XMLParser::escape(savePath.stem().string()));
    parameters.onOK = [this] { save(); };
    getGameGUI().getStatusPanel()->show(parameters);
}

void SaveGameHUD::save()
{
    if (!getGameGUI().getWorld().saveToFile(savePath)) {
        getGameGUI().getStatusPanel()->showError(
            getText(*this, "Messages/Error"),
            menu::formatText(getText(*this, "Messages/SaveFailed"), ferun::core::XMLParser::escape(savePath.stem().string())));
    }
    close();
}

bool SaveGameHUD::cycleSaves(const std::filesystem::path& base)
{
    try {
        for (int number = seriesLength - 1; number >= 1; --number) {
            const std::filesystem::path from = numbered(base, number);
            if (std::filesystem::exists(from)) {
                std::filesystem::rename(from, numbered(base, number + 1));
            }
        }
    } catch (const std::filesystem::filesystem_error& error) {
        FERUN_LOG_WARNING(error.what());
        return false;
    }
    return true;
}

void SaveGameHUD::saveSeries(const std::string& name)
{
    brennix::world::World& world = getGameGUI().getWorld();
    // The save still being written goes to its file before the series moves up, so no rename
    // overtakes the write that lands on number 1.
    world.waitForSave();
    const std::filesystem::path base = getSaveDirectory() / name;
    savePath = numbered(base, 1);
    if (!cycleSaves(base)) {
        getGameGUI().getStatusPanel()->showError(
            getText(*this, "Messages/Error"),
            menu::formatText(getText(*this, "Messages/SaveFailed"), ferun::core::XMLParser::escape(savePath.stem().string())));
        return;
    }
    world.saveToFile(savePath);
}

void SaveGameHUD::quickSave() { saveSeries("Quick Save "); }

void SaveGameHUD::autoSave()
{
    if (getCore().getConfiguration().getBool("General/AutoSave")) {
        saveSeries("Auto Save ");
    }
}

bool SaveGameHUD::isGameShown() const
{
    // The turn a new or loaded game starts with is no turn worth a save: the world screen is
    // not shown yet, and the world may still be in the making.
    const world::WorldScreen* worldScreen = getGameGUI().getWorldScreen();
    return isOnMainThread(*this) && worldScreen != nullptr && worldScreen->isVisible() &&
           getGameGUI().getWorld().isAuthoritative() && getGameGUI().getWorld().isGameLoaded();
}

void SaveGameHUD::onMessage(const brennix::world::TurnStartedMessage&)
{
    brennix::world::World& world = getGameGUI().getWorld();
    if (isGameShown() && world.getPlayerManager().getCurrentTurnGroup() == 0 && !world.getWorldParameters().isHotseat()) {
        autoSave();
    }
}

void SaveGameHUD::onMessage(const brennix::world::ControllerChangedMessage&)
{
    if (isGameShown()) {
        autoSave();
    }
}

void SaveGameHUD::onMessage(const brennix::world::GameSaveFailedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    getGameGUI().getStatusPanel()->showError(
        getText(*this, "Messages/Error"),
        menu::formatText(getText(*this, "Messages/SaveFailed"),
                         ferun::core::XMLParser::escape(std::filesystem::path(message.getPath()).stem().string())) +
            " " + ferun::core::XMLParser::escape(message.getReason()));
}

} // namespace brennix::gui
