#include "Brennix/GUI/Menu/ModListItem.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Menu/ModsHUD.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/MarkdownParser.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/Distribution/Steam/Mod.h"
#include "Ferun/Distribution/Steam/ModMessage.h"
#include "Ferun/Distribution/Steam/Mods.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/CheckBox.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"
#include "Ferun/GUI/Label.h"

#include <fstream>
#include <sstream>

namespace brennix::gui::menu {

ModListItem::ModListItem(GUI& gui) : ferun::gui::ListItem(gui, WithoutBlueprint{}), gameGUI(gui)
{
    registerComponent("detailsButton", detailsButton);
    registerComponent("enabledCheckBox", enabledCheckBox);
    registerComponent("folderButton", folderButton);
    registerComponent("label", label);
    registerComponent("uploadButton", uploadButton);
    applyOwnBlueprint(&gui.getBlueprintManager().get("Menu/ModListItem", true));
    // The registration goes with the item.
    if (isStoreRunning()) {
        gui.getDistribution()->getSteam().getMods()->getListeners().add(*this);
    }
}

ModListItem::~ModListItem() = default;

bool ModListItem::isStoreRunning() const
{
    ferun::distribution::Distribution* distribution = gameGUI.getDistribution();
    return distribution != nullptr && distribution->getSteam().isInitialized() &&
           distribution->getSteam().getMods() != nullptr;
}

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
    detailsButton->setVisible(mod->steamMod != nullptr && mod->steamMod->getID() != 0, true, true);
    folderButton->getImage()->setTexture(mod->local ? "Icons/Local" : "Icons/Steam");
    enabledCheckBox->setChecked(!ModsHUD::isListed(getCore().getConfiguration(), "Mods/Disabled", key), true);
    label->setCaption(escapeMarkup(mod->title.empty() ? mod->directory.filename().string() : mod->title));
    uploadButton->setVisible(mod->local && mod->steamMod != nullptr && isStoreRunning(), true, true);
}

bool ModListItem::concerns(const ferun::distribution::steam::Mod* workshop) const
{
    return mod != nullptr && workshop != nullptr && workshop == mod->steamMod.get();
}

void ModListItem::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (mod == nullptr) {
        return;
    }
    if (&message.component == folderButton) {
        mod->openDirectory();
    } else if (&message.component == detailsButton && mod->steamMod != nullptr) {
        mod->steamMod->showCommunityFilePage();
    } else if (&message.component == uploadButton && mod->steamMod != nullptr) {
        showTerms();
    }
}

void ModListItem::showTerms()
{
    std::string terms;
    if (std::ifstream file(termsFile, std::ios::binary); file) {
        std::ostringstream contents;
        contents << file.rdbuf();
        terms = contents.str();
    }
    StatusPanel& panel = *gameGUI.getStatusPanel();
    StatusPanel::Parameters parameters;
    parameters.width = 720;
    parameters.title = getText(*this, "Messages/TermsAndConditions");
    parameters.text = ferun::core::MarkdownParser().parse(terms);
    parameters.okCaption = getText(*this, "GUI/Agree");
    parameters.okHint = getText(*this, "GUI/AgreeTermsAndConditionsHint");
    // The mod's record outlives the screen's items; the action holds the workshop link only.
    ferun::distribution::steam::Mod* workshop = mod->steamMod.get();
    const std::string uploading = getText(*this, "Messages/ModUploading");
    parameters.onOK = [&panel, workshop, uploading] {
        panel.showProgress(uploading, false);
        workshop->upload(std::string());
    };
    panel.show(parameters);
}

void ModListItem::onMessage(const ferun::distribution::steam::ModUpdatedMessage& message)
{
    if (concerns(message.mod)) {
        refresh();
    }
}

void ModListItem::onMessage(const ferun::distribution::steam::ModUploadCompletedMessage& message)
{
    if (!concerns(message.mod)) {
        return;
    }
    refresh();
    StatusPanel::Parameters parameters;
    parameters.title = getText(*this, "Messages/Info");
    parameters.text = getText(*this, "Messages/ModUploadComplete");
    gameGUI.getStatusPanel()->show(parameters);
}

void ModListItem::onMessage(const ferun::distribution::steam::ModUploadFailedMessage& message)
{
    if (!concerns(message.mod)) {
        return;
    }
    StatusPanel::Parameters parameters;
    parameters.title = getText(*this, "Messages/Error");
    parameters.text = getText(*this, "Messages/ModUploadFailed");
    gameGUI.getStatusPanel()->show(parameters);
}

} // namespace brennix::gui::menu
