#include "Brennix/GUI/Menu/PatchNotesHUD.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/MainMenuHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/MarkdownParser.h"
#include "Ferun/Core/Tokenizer.h"
#include "Ferun/Core/Version.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

namespace brennix::gui::menu {

namespace {

// A version the notes can be ordered by: dotted decimal numbers only.
bool isDottedNumber(const std::string& text)
{
    if (text.empty() || text.front() == '.' || text.back() == '.') {
        return false;
    }
    bool lastDot = false;
    for (const char character : text) {
        if (character == '.') {
            if (lastDot) {
                return false;
            }
            lastDot = true;
        } else if (character >= '0' && character <= '9') {
            lastDot = false;
        } else {
            return false;
        }
    }
    return true;
}

bool isRead(const ferun::core::Configuration& configuration, const std::string& version)
{
    const std::string* shown = configuration.find("General/ShownPatchNotes");
    if (shown == nullptr) {
        return false;
    }
    for (const std::string_view entry : ferun::core::Configuration::getListEntries(*shown)) {
        if (entry == version) {
            return true;
        }
    }
    return false;
}

} // namespace

PatchNotesHUD::PatchNotesHUD(GUI& gui) : ferun::gui::Container(gui), menuScreen(gui.getMenuScreen())
{
    FERUN_ASSERT(menuScreen);
    menuScreen->assignRegisteredComponent(*this, "patchNotesHUD");
    registerComponent("okButton", okButton);
    registerComponent("patchNotesInfoContainer", patchNotesInfoContainer);
    registerComponent("patchNotesInfoLabel", patchNotesInfoLabel);
    registerComponent("patchNotesList", patchNotesList);
    setBlueprint(&gui.getBlueprintManager().get("Menu/PatchNotesHUD", true));
    setVisible(false, false, false);
    getListeners().add(*this);
}

PatchNotesHUD::~PatchNotesHUD() = default;

void PatchNotesHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    refresh();
    okButton->getListeners().add(*this);
    patchNotesList->getListListeners().add(*this);
}

PatchNotesHUD::NameParts PatchNotesHUD::getNameParts(const std::string& stem)
{
    ferun::core::Tokenizer tokenizer(stem, " - ");
    NameParts parts;
    parts.version = tokenizer.hasNext() ? tokenizer.getNext() : std::string();
    parts.title = tokenizer.hasNext() ? tokenizer.getNext() : std::string();
    if (tokenizer.hasNext()) {
        parts.middle = " " + parts.title + " ";
        parts.title = tokenizer.getNext();
    }
    return parts;
}

std::string PatchNotesHUD::getCaption(const NameParts& parts, bool unread) const
{
    return "<style name='MenuHeading'/>" + std::string(unread ? "<style color='GUI/Red'/>" : "") + parts.version +
           parts.middle + "<style name='Default'/><br/>" + parts.title;
}

void PatchNotesHUD::refresh()
{
    patchNotesList->clear();
    const ferun::core::Configuration& configuration = getCore().getConfiguration();
    std::map<ferun::core::Version, std::unique_ptr<ferun::gui::LabeledListItem>> notes;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        FERUN_LOG_WARNING("No patch notes in \"" + folder.string() + "\": " + error.message());
        return;
    }
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& path = entries->path();
        std::error_code statusError;
        if (!entries->is_regular_file(statusError) || path.extension() != ".md") {
            continue;
        }
        const NameParts parts = getNameParts(path.stem().string());
        if (!isDottedNumber(parts.version)) {
            FERUN_LOG_WARNING("The patch notes \"" + path.filename().string() +
                              "\" are skipped: their name is no version and title.");
            continue;
        }
        auto item = std::make_unique<ferun::gui::LabeledListItem>(getGUI());
        std::string name = path.generic_string();
        item->setName(name);
        item->getLabel()->setCaption(getCaption(parts, !isRead(configuration, parts.version)));
        notes[ferun::core::Version(parts.version)] = std::move(item);
    }
    if (error) {
        FERUN_LOG_WARNING("Reading the patch notes in \"" + folder.string() + "\" stopped: " + error.message());
    }
    for (auto note = notes.rbegin(); note != notes.rend(); ++note) {
        patchNotesList->addItem(std::move(note->second));
    }
}

void PatchNotesHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component == this && patchNotesList->getItemCount() > 0) {
        patchNotesList->selectItem(std::uint32_t(0), true);
    }
}

void PatchNotesHUD::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (&message.list != patchNotesList) {
        return;
    }
    const std::filesystem::path path = message.item.getName();
    std::string text;
    if (std::ifstream file(path, std::ios::binary); file) {
        std::ostringstream contents;
        contents << file.rdbuf();
        text = contents.str();
    }
    patchNotesInfoLabel->setCaption(ferun::core::MarkdownParser().parse(text));
    if (ferun::gui::ScrollBar* bar = patchNotesInfoContainer->getVerticalScrollBar()) {
        bar->setPosition(0);
    }
    const NameParts parts = getNameParts(path.stem().string());
    if (auto* item = dynamic_cast<ferun::gui::LabeledListItem*>(&message.item)) {
        item->getLabel()->setCaption(getCaption(parts, false));
    }
    ferun::core::Configuration& configuration = getCore().getConfiguration();
    configuration.addToList("General/ShownPatchNotes", parts.version);
    configuration.save();
}

void PatchNotesHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component != okButton) {
        return;
    }
    setVisible(false, true, true);
    menuScreen->getMainMenuHUD()->setVisible(true, true, true);
}

} // namespace brennix::gui::menu
