#pragma once

#include "Ferun/GUI/ListItem.h"

namespace ferun::distribution {
struct InstalledMod;
}
namespace ferun::gui {
class Button;
class CheckBox;
class ImageButton;
class Label;
} // namespace ferun::gui

namespace brennix::gui::menu {

// One installed mod on the mods screen: its name, whether it is on, and a button that opens its
// folder. The workshop's buttons stay hidden while no workshop platform runs.
class ModListItem : public ferun::gui::ListItem {
public:
    explicit ModListItem(ferun::gui::GUI& gui);
    ~ModListItem() override;

    void onBlueprintBuilt() override;
    using ferun::gui::ListItem::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;

    void setMod(const ferun::distribution::InstalledMod& next);
    // Shows the mod's state; asserts "mod" before a mod is set.
    void refresh();

    ferun::gui::CheckBox* getEnabledCheckBox() const { return enabledCheckBox; }
    ferun::gui::Button* getDetailsButton() const { return detailsButton; }
    ferun::gui::ImageButton* getFolderButton() const { return folderButton; }
    ferun::gui::Label* getLabel() const { return label; }
    ferun::gui::Button* getUploadButton() const { return uploadButton; }

private:
    ferun::gui::Button* detailsButton = nullptr;
    ferun::gui::CheckBox* enabledCheckBox = nullptr;
    ferun::gui::ImageButton* folderButton = nullptr;
    ferun::gui::Label* label = nullptr;
    const ferun::distribution::InstalledMod* mod = nullptr;
    ferun::gui::Button* uploadButton = nullptr;
};

} // namespace brennix::gui::menu
