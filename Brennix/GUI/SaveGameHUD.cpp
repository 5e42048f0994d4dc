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
#include "Ferun/Core/UTF32String.h"
#include "Ferun/Core/XMLParser.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/TextBox.h"

#include <system_error>

namespace brennix::gui {

namespace {

std::filesystem::path numbered(const std::filesystem::path& base, int number)
{
    return base.string() + std::to_string(number) + brennix::world::SaveGame::extension;
}

} // namespace

// -- The new save's name --

SaveGameHUD::NewSavePanel::NewSavePanel(SaveGameHUD& saveGameHUD)
    : ferun::gui::Panel(saveGameHUD.getGameGUI(), nullptr), saveGameHUD(saveGameHUD)
{
    registerComponent("cancelButton", cancelButton);
    registerComponent("nameTextBox", nameTextBox);
    registerComponent("reasonLabel", reasonLabel);
    registerComponent("saveButton", saveButton);
    setVisible(false, false, false);
    applyOwnBlueprint(&saveGameHUD.getGameGUI().getBlueprintManager().get("NewSavePanel", true));
    setModal(true);
    getListeners().add(*this);
}

SaveGameHUD::NewSavePanel::~NewSavePanel() = default;

void SaveGameHUD::NewSavePanel::onBlueprintBuilt()
{
    ferun::gui::Panel::onBlueprintBuilt();
    cancelButton->getListeners().add(*this);
    saveButton->getListeners().add(*this);
    nameTextBox->ferun::core::Listenable<ferun::gui::TextBoxListener>::getListeners().add(*this);
    nameTextBox->setMaxLength(SaveName::maxSize);
}

void SaveGameHUD::NewSavePanel::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component != this) {
        return;
    }
    nameTextBox->setText({});
    nameTextBox->startEdit();
    validate();
}

void SaveGameHUD::NewSavePanel::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == cancelButton) {
        setVisible(false, true, true);
    } else if (&message.component == saveButton) {
        save();
    }
}

void SaveGameHUD::NewSavePanel::onMessage(const ferun::gui::TextBoxEditConfirmedMessage& message)
{
    if (&message.textBox != nameTextBox) {
        return;
    }
    if (saveButton->isEnabled()) {
        save();
    } else {
        // The reason stands below the box; the player goes on typing.
        nameTextBox->startEdit();
    }
}

void SaveGameHUD::NewSavePanel::save()
{
    if (!saveButton->isEnabled()) {
        return;
    }
    setVisible(false, true, true);
    saveGameHUD.saveUnderName(nameTextBox->getText());
}

void SaveGameHUD::NewSavePanel::onMessage(const ferun::gui::TextBoxEditedMessage& message)
{
    if (&message.textBox == nameTextBox) {
        validate();
    }
}

void SaveGameHUD::NewSavePanel::validate()
{
    const std::string name = nameTextBox->getText();
    const std::string problem = SaveName::check(name, saveGameHUD.getCurrentDirectory());
    saveButton->setEnabled(problem.empty());
    saveButton->setHint(problem.empty() ? std::string() : getText(*this, "GUI/InvalidName"));
    // An empty box needs no scolding: the disabled button says enough.
    const std::string reason = problem.empty() || name.empty() ? std::string() : getText(*this, problem);
    reasonLabel->setCaption(ferun::core::UTF32String(reason.empty() ? reason : "<style color='GUI/Red'/>" + reason));
    reasonLabel->setVisible(!reason.empty(), false, false);
}

// -- The screen --

SaveGameHUD::SaveGameHUD(GUI& gui) : SaveLoadHUD(gui)
{
    registerComponent("newButton", newButton);
    setBlueprint(&gui.getBlueprintManager().get("SaveGameHUD", true));
    newSavePanel = std::make_unique<NewSavePanel>(*this);
    addChild(*newSavePanel);
    setVisible(false, false, false);
    gui.getWorld().getListeners().add(*this);
}

SaveGameHUD::~SaveGameHUD()
{
    getGameGUI().getWorld().getListeners().remove(*this);
    newSavePanel->removeFromParent();
}

void SaveGameHUD::onBlueprintBuilt()
{
    SaveLoadHUD::onBlueprintBuilt();
    newButton->getListeners().add(*this);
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

void SaveGameHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    SaveLoadHUD::onMessage(message);
    if (&message.component == newButton) {
        newButton->setHovered(false);
        newSavePanel->setVisible(true, true, true);
        newSavePanel->bringToFront();
    }
}

void SaveGameHUD::onMessage(const ferun::gui::ComponentResizedMessage& message)
{
    if (&message.component == this) {
        refresh();
    }
}

void SaveGameHUD::saveUnderName(const std::string& name)
{
    // Whatever asks, the name stays a file name in the shown folder.
    if (!SaveName::check(name).empty()) {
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
