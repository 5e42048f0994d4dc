#include "Brennix/GUI/Menu/ModListItem.h"

#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Menu/ModsHUD.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Process.h"
#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/CheckBox.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"
#include "Ferun/GUI/Label.h"

namespace brennix::gui::menu {

ModListItem::ModListItem(ferun::gui::GUI& gui) : ferun::gui::ListItem(gui, WithoutBlueprint{})
{
    registerComponent("detailsButton", detailsButton);
    registerComponent("enabledCheckBox", enabledCheckBox);
    registerComponent("folderButton", folderButton);
    registerComponent("label", label);
    registerComponent("uploadButton", uploadButton);
    applyOwnBlueprint(&gui.getBlueprintManager().get("Menu/ModListItem", true));
}

ModListItem::~ModListItem() = default;

void ModListItem::onBlueprintBuilt()
{
    ferun::gui::ListItem::onBlueprintBuilt();
    folderButton->getListeners().add(*this);
    uploadButton->getListeners().add(*this);
    detailsButton->getListeners().add(*this);
}

void ModListItem::setMod(const ferun::distribution::InstalledMod& next)
{
    mod = &next;
    refresh();
}

void ModListItem::refresh()
{
    FERUN_ASSERT(mod);
    const std::string key = mod->getKey();
    setName(key);
    // Without a workshop platform every mod is a local folder: no page, nothing to upload.
    detailsButton->setVisible(false, true, true);
    uploadButton->setVisible(false, true, true);
    folderButton->getImage()->setTexture("Icons/Local");
    enabledCheckBox->setChecked(!ModsHUD::isListed(getCore().getConfiguration(), "Mods/Disabled", key), true);
    label->setCaption(escapeMarkup(mod->directory.filename().string()));
}

void ModListItem::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (mod != nullptr && &message.component == folderButton) {
        ferun::core::Process::open(mod->directory.string());
    }
}

} // namespace brennix::gui::menu
