#pragma once

#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/ListListener.h"

#include <filesystem>
#include <string>
#include <utility>

namespace ferun::gui {
class Button;
class Label;
class List;
} // namespace ferun::gui

namespace brennix::gui {

class GUI;
class SaveListItem;

// The common part of the load and save screens: a navigation list picks the single-player or
// the multiplayer save folder or the shipped scenarios, the file list shows its sub-folders and its saves newest first
// with their headers, and cancel, delete and enter act on the selection. What enter does with a
// save is the screen's own. The folders and the files are the user's: whatever they hold is
// shown as text, and a folder that cannot be read says so in the screen's message line.
class SaveLoadHUD : public ferun::gui::Container, public ferun::gui::ListListener {
public:
    explicit SaveLoadHUD(GUI& gui);
    ~SaveLoadHUD() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;
    void onMessage(const ferun::gui::ListItemDoublePressedMessage& message) override;

    // A folder is entered; what a save means is the screen's own.
    virtual void activate(const std::filesystem::path& path);
    // The enter button's caption while a save is selected.
    virtual std::string getEnterText() const = 0;
    // Reads the shown folder again, then the buttons.
    virtual void refresh();
    // The shown folder becomes path when it is one; false otherwise.
    bool enterDirectory(const std::filesystem::path& path);
    // Removes the selected save from the disk and the list; a failure is logged and the list
    // read again all the same.
    void deleteSelectedSave();
    // Leaves the screen for the component that opened it, or else for the world screen's HUD.
    void close();

    // The folder of the running game's saves: the multiplayer one for a networked game.
    std::filesystem::path getSaveDirectory() const;
    // The most recent single-player save this program can load, with its name as shown;
    // both empty when there is none.
    std::pair<std::filesystem::path, std::string> findLatestSave() const;
    // Whether the single-player or the multiplayer folder holds anything at all.
    bool hasSavedGames() const;
    // The shipped scenarios: loaded as they are, never overwritten nor deleted from here.
    const std::filesystem::path& getScenariosDirectory() const { return scenariosDirectory; }
    void setScenariosDirectory(const std::filesystem::path& directory) { scenariosDirectory = directory; }
    // Whether the list shows the scenarios folder or one below it.
    bool isShowingScenarios() const { return showingScenarios; }

    // Shown again when the screen closes, once; set by whoever opens the screen.
    void setPreviousComponent(ferun::gui::Component* component) { previousComponent = component; }
    ferun::gui::Component* getPreviousComponent() const { return previousComponent; }
    const std::filesystem::path& getBaseDirectory() const { return baseDirectory; }
    const std::filesystem::path& getCurrentDirectory() const { return currentDirectory; }
    ferun::gui::Button* getCancelButton() const { return cancelButton; }
    ferun::gui::Button* getDeleteButton() const { return deleteButton; }
    ferun::gui::Button* getEnterButton() const { return enterButton; }
    ferun::gui::List* getFileList() const { return fileList; }
    ferun::gui::List* getNavigationList() const { return navigationList; }
    ferun::gui::Label* getMessageLabel() const { return messageLabel; }
    GUI& getGameGUI() const { return gameGUI; }

protected:
    SaveListItem* getSelectedEntry() const;
    // Enables and names the buttons for the selection.
    void updateButtons();
    // A line under the list for what went wrong; empty hides it.
    void showMessage(const std::string& text);

private:
    void rebuildFileList();
    void confirmDelete();

    GUI& gameGUI;
    std::filesystem::path baseDirectory;
    ferun::gui::Button* cancelButton = nullptr;
    std::filesystem::path currentDirectory;
    ferun::gui::Button* deleteButton = nullptr;
    ferun::gui::Button* enterButton = nullptr;
    ferun::gui::List* fileList = nullptr;
    ferun::gui::Label* messageLabel = nullptr;
    ferun::gui::List* navigationList = nullptr;
    ferun::gui::Component* previousComponent = nullptr;
    std::filesystem::path scenariosDirectory;
    bool showingScenarios = false;
};

} // namespace brennix::gui
