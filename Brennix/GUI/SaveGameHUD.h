#pragma once

#include "Brennix/GUI/SaveLoadHUD.h"
#include "Brennix/World/Message/WorldListener.h"
#include "Ferun/GUI/Panel.h"
#include "Ferun/GUI/TextBoxListener.h"

#include <filesystem>
#include <memory>
#include <string>

namespace ferun::gui {
class TextBox;
}

namespace brennix::gui {

// The world screen's save list where enter overwrites the selected save, after asking, and the
// new-save button opens a panel for a new save's name in the shown folder. The name is the
// player's own text and is only ever a file name there: one that could point elsewhere, or that
// the folder's file system does not take, is refused with its reason as it is typed. The same
// screen makes the rotating quick saves and auto saves ("Quick Save 1" the newest of five). A
// save that cannot be written says so and leaves the file it would have replaced as it was.
class SaveGameHUD : public SaveLoadHUD, public brennix::world::WorldListener {
public:
    // The name of a new save, typed over the screen; nothing behind it takes input meanwhile.
    // Enter in the box saves as the save button does; a name the folder refuses keeps the box
    // open for editing.
    class NewSavePanel : public ferun::gui::Panel, public ferun::gui::TextBoxListener {
    public:
        explicit NewSavePanel(SaveGameHUD& saveGameHUD);
        ~NewSavePanel() override;

        void onBlueprintBuilt() override;
        using ferun::gui::Panel::onMessage;
        void onMessage(const ferun::gui::ComponentShownMessage& message) override;
        void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
        using ferun::gui::TextBoxListener::onMessage;
        void onMessage(const ferun::gui::TextBoxEditedMessage& message) override;
        void onMessage(const ferun::gui::TextBoxEditConfirmedMessage& message) override;

        // Enables the save button for a name the shown folder takes; its hint and the line below
        // the box say why another is refused.
        void validate();
        // Saves under the typed name when the folder takes it.
        void save();

        ferun::gui::Button* getCancelButton() const { return cancelButton; }
        ferun::gui::TextBox* getNameTextBox() const { return nameTextBox; }
        ferun::gui::Button* getSaveButton() const { return saveButton; }
        ferun::gui::Label* getReasonLabel() const { return reasonLabel; }

    private:
        ferun::gui::Button* cancelButton = nullptr;
        ferun::gui::TextBox* nameTextBox = nullptr;
        ferun::gui::Label* reasonLabel = nullptr;
        ferun::gui::Button* saveButton = nullptr;
        SaveGameHUD& saveGameHUD;
    };

    // The files each rotating series keeps.
    static constexpr int seriesLength = 5;

    explicit SaveGameHUD(GUI& gui);
    ~SaveGameHUD() override;

    void onBlueprintBuilt() override;
    void activate(const std::filesystem::path& path) override;
    std::string getEnterText() const override;
    using SaveLoadHUD::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    void onMessage(const ferun::gui::ComponentResizedMessage& message) override;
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
    // Saves under the name in the shown folder, asking first when that save exists.
    void saveUnderName(const std::string& name);
    // Asks before writing over the save at savePath.
    void confirmOverwrite();

    const std::filesystem::path& getSavePath() const { return savePath; }
    ferun::gui::Button* getNewButton() const { return newButton; }
    NewSavePanel& getNewSavePanel() const { return *newSavePanel; }

private:
    // Writes savePath and leaves the screen; a save that cannot start says so.
    void save();
    void saveSeries(const std::string& name);
    // Auto saves wait for a game that is shown and whose world this machine keeps.
    bool isGameShown() const;

    ferun::gui::Button* newButton = nullptr;
    std::unique_ptr<NewSavePanel> newSavePanel;
    std::filesystem::path savePath;
};

} // namespace brennix::gui
