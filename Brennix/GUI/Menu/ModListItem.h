#pragma once

#include "Ferun/Distribution/Steam/ModListener.h"
#include "Ferun/GUI/ListItem.h"

namespace ferun::distribution {
struct InstalledMod;
}
namespace ferun::distribution::steam {
class Mod;
}
namespace ferun::gui {
class Button;
class CheckBox;
class ImageButton;
class Label;
} // namespace ferun::gui

namespace brennix::gui {
class GUI;
}

namespace brennix::gui::menu {

// One installed mod on the mods screen: its name, whether it is on, and buttons that open its
// folder and its workshop page and upload it. The workshop's buttons show only while the store
// platform runs; the item then hears its mod's workshop results.
class ModListItem : public ferun::gui::ListItem, public ferun::distribution::steam::ModListener {
public:
    explicit ModListItem(GUI& gui);
    ~ModListItem() override;

    void onBlueprintBuilt() override;
    using ferun::gui::ListItem::onMessage;
    using ferun::distribution::steam::ModListener::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    // Results for other mods' items leave this one as it is.
    void onMessage(const ferun::distribution::steam::ModUploadFailedMessage& message) override;
    void onMessage(const ferun::distribution::steam::ModUploadCompletedMessage& message) override;
    void onMessage(const ferun::distribution::steam::ModUpdatedMessage& message) override;

    void setMod(const ferun::distribution::InstalledMod& next);
    // Shows the mod's state; asserts "mod" before a mod is set.
    void refresh();

    // Where the upload's terms are read, relative to the working folder, as the game's other
    // documents.
    static constexpr const char* termsFile = "../../Documents/English/Modding.md";

    ferun::gui::CheckBox* getEnabledCheckBox() const { return enabledCheckBox; }
    ferun::gui::ImageButton* getDetailsButton() const { return detailsButton; }
    ferun::gui::ImageButton* getFolderButton() const { return folderButton; }
    ferun::gui::Label* getLabel() const { return label; }
    ferun::gui::ImageButton* getUploadButton() const { return uploadButton; }

private:
    // Whether the message is about this item's mod.
    bool concerns(const ferun::distribution::steam::Mod* workshop) const;
    bool isStoreRunning() const;
    void showTerms();

    GUI& gameGUI;
    ferun::gui::ImageButton* detailsButton = nullptr;
    ferun::gui::CheckBox* enabledCheckBox = nullptr;
    ferun::gui::ImageButton* folderButton = nullptr;
    ferun::gui::Label* label = nullptr;
    const ferun::distribution::InstalledMod* mod = nullptr;
    ferun::gui::ImageButton* uploadButton = nullptr;
};

} // namespace brennix::gui::menu
