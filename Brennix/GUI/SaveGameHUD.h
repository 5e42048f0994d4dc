#pragma once

#include "Brennix/GUI/SaveLoadHUD.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Ferun/GUI/TextBoxListener.h"

#include <filesystem>
#include <string>

namespace ferun::gui {
class TextBox;
}

namespace brennix::gui {

// The world screen's save list where enter overwrites the selected save, after asking, and a
// typed name makes a new save in the shown folder. The name is the player's own text and is
// only ever a file name there: one that could point elsewhere is refused with its reason as it
// is typed. The same screen makes the rotating quick saves and auto saves ("Quick Save 1" the
// newest of five). A save that cannot be written says so and leaves the file it would have
// replaced as it was.
class SaveGameHUD : public SaveLoadHUD, public brennix::world::WorldListener, public ferun::gui::TextBoxListener {
public:
    // The files each rotating series keeps.
    static constexpr int seriesLength = 5;

    explicit SaveGameHUD(GUI& gui);
    ~SaveGameHUD() override;

    void onBlueprintBuilt() override;
    void activate(const std::filesystem::path& path) override;
    std::string getEnterText() const override;
    using SaveLoadHUD::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::gui::TextBoxListener::onMessage;
    void onMessage(const ferun::gui::TextBoxEditedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::TurnStartedMessage& message) override;
    void onMessage(const brennix::world::ControllerChangedMessage& message) override;
    void onMessage(const brennix::world::GameSaveFailedMessage& message) override;

    void quickSave();
    // Unless "General/AutoSave" is off.
    void autoSave();
    // Moves "<base>1" .. "<base>4" one number up, the oldest first, each replacing the next. A
    // failure stops the moving and answers false: number 1 may still be there, and the caller
    // then writes nothing rather than replace the newest save.
    static bool cycleSaves(const std::filesystem::path& base);
    // Saves under the typed name in the shown folder, asking first when that save exists.
    void saveUnderTypedName();
    // Asks before writing over the save at savePath.
    void confirmOverwrite();

    const std::filesystem::path& getSavePath() const { return savePath; }
    ferun::gui::Button* getNewButton() const { return newButton; }
    ferun::gui::TextBox* getNameTextBox() const { return nameTextBox; }

private:
    // Writes savePath and leaves the screen; a save that cannot start says so.
    void save();
    void saveSeries(const std::string& name);
    // Auto saves wait for a game that is shown and whose world this machine keeps.
    bool isGameShown() const;
    void checkName();

    ferun::gui::Button* newButton = nullptr;
    ferun::gui::TextBox* nameTextBox = nullptr;
    std::filesystem::path savePath;
};

} // namespace brennix::gui
