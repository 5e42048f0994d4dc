#pragma once

#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/ListListener.h"

#include <filesystem>
#include <string>

namespace ferun::gui {
class Button;
class Label;
class List;
class ScrollableContainer;
} // namespace ferun::gui

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::menu {

class MenuScreen;

// The release notes shipped with the game, newest version first: unread versions marked red, the
// selected note's Markdown shown as label text. Reading a note records its version in
// "General/ShownPatchNotes", which is how the main menu knows whether this version's notes wait.
class PatchNotesHUD : public ferun::gui::Container, public ferun::gui::ListListener {
public:
    // The notes lie here, relative to the working directory beside the program.
    static constexpr const char* defaultFolder = "../../Documents/English/PatchNotes/";

    struct NameParts {
        std::string version;
        std::string middle;
        std::string title;
    };

    explicit PatchNotesHUD(GUI& gui);
    ~PatchNotesHUD() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using ferun::gui::ListListener::onMessage;
    void onMessage(const ferun::gui::ListItemSelectedMessage& message) override;

    // Rebuilds the list from the folder. A folder that is missing or cannot be read gives an
    // empty list; a file whose name is no version and title is left out with a warning.
    void refresh();
    // Version, middle text and title of a note's file name without its extension.
    static NameParts getNameParts(const std::string& stem);

    void setFolder(const std::filesystem::path& next) { folder = next; }
    ferun::gui::List* getPatchNotesList() const { return patchNotesList; }
    ferun::gui::Label* getPatchNotesInfoLabel() const { return patchNotesInfoLabel; }
    ferun::gui::Button* getOKButton() const { return okButton; }

private:
    std::string getCaption(const NameParts& parts, bool unread) const;

    std::filesystem::path folder = defaultFolder;
    MenuScreen* menuScreen;
    ferun::gui::Button* okButton = nullptr;
    ferun::gui::ScrollableContainer* patchNotesInfoContainer = nullptr;
    ferun::gui::Label* patchNotesInfoLabel = nullptr;
    ferun::gui::List* patchNotesList = nullptr;
};

} // namespace brennix::gui::menu
