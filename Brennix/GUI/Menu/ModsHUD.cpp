#include "Brennix/GUI/Menu/ModsHUD.h"

#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/ExtraHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/GUI/Menu/ModListItem.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Distribution/Distribution.h"
#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/Distribution/Steam/Mods.h"
#include "Ferun/Distribution/Steam/Steam.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/CheckBox.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"

#include <algorithm>
#include <string_view>

namespace brennix::gui::menu {

ModsHUD::ModsHUD(GUI& gui) : ferun::gui::Container(gui), gameGUI(gui), menuScreen(gui.getMenuScreen())
{
    FERUN_ASSERT(menuScreen);
    menuScreen->assignRegisteredComponent(*this, "modsHUD");
    registerComponent("list", list);
    registerComponent("okButton", okButton);
    registerComponent("steamWorkshopButton", steamWorkshopButton);
    setBlueprint(&gui.getBlueprintManager().get("Menu/ModsHUD", true));
    setVisible(false, false, false);
    getListeners().add(*this);
}

ModsHUD::~ModsHUD() = default;

void ModsHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    list->setReorderable(true);
    refresh();
    okButton->getListeners().add(*this);
    // The workshop comes with the platform; without it the button stays hidden.
    steamWorkshopButton->setVisible(getWorkshop() != nullptr, true, true);
    steamWorkshopButton->getListeners().add(*this);
}

ferun::distribution::steam::Mods* ModsHUD::getWorkshop() const
{
    ferun::distribution::Distribution* distribution = gameGUI.getDistribution();
    if (distribution == nullptr || !distribution->getSteam().isInitialized()) {
        return nullptr;
    }
    return distribution->getSteam().getMods();
}

void ModsHUD::refresh()
{
    list->clear();
    if (const Data* data = gameGUI.getApplication().getData()) {
        for (const std::unique_ptr<ferun::distribution::InstalledMod>& mod : data->getInstalledMods()) {
            auto item = std::make_unique<ModListItem>(gameGUI);
            item->setMod(*mod);
            list->addItem(std::move(item));
        }
    }
    if (list->getItemCount() == 0) {
        auto item = std::make_unique<ferun::gui::LabeledListItem>(gameGUI);
        item->setInteractive(false);
        item->getLabel()->setCaption(getCore().getLanguage().get("Messages/NoMods", true));
        list->addItem(std::move(item));
    }
}

std::string ModsHUD::writeList(const std::vector<std::string>& keys)
{
    std::string text;
    for (const std::string& key : keys) {
        if (!text.empty()) {
            text += ',';
        }
        text += ferun::core::escapeQuotes(key);
    }
    return text;
}

bool ModsHUD::isListed(const ferun::core::Configuration& configuration, const std::string& key,
                       const std::string& entry)
{
    const std::string* text = configuration.find(key);
    if (text == nullptr) {
        return false;
    }
    // Entries compare in their stored form, as the start-up compares them.
    const std::string escaped = ferun::core::escapeQuotes(entry);
    for (const std::string_view listed : ferun::core::Configuration::getListEntries(*text)) {
        if (listed == escaped) {
            return true;
        }
    }
    return false;
}

bool ModsHUD::store()
{
    std::vector<std::string> installed;
    std::vector<std::string> disabled;
    for (std::uint32_t index = 0; index < list->getItemCount(); ++index) {
        auto* item = dynamic_cast<ModListItem*>(&list->getItem(index));
        if (item == nullptr || !item->isInteractive()) {
            continue;
        }
        installed.push_back(item->getName());
        if (!item->getEnabledCheckBox()->isChecked()) {
            disabled.push_back(item->getName());
        }
    }
    ferun::core::Configuration& configuration = getCore().getConfiguration();
    configuration.set("Mods/Disabled", writeList(disabled));
    configuration.set("Mods/Installed", writeList(installed));
    configuration.save();
    // The mods that would be on at the next start, in the order they loaded at this one.
    std::vector<std::string> next;
    std::vector<std::string> active;
    if (const Data* data = gameGUI.getApplication().getData()) {
        for (const std::unique_ptr<ferun::distribution::InstalledMod>& mod : data->getInstalledMods()) {
            const std::string key = mod->getKey();
            if (std::find(disabled.begin(), disabled.end(), key) == disabled.end()) {
                next.push_back(key);
            }
        }
        for (const ferun::distribution::InstalledMod* mod : data->getMods()) {
            active.push_back(mod->getKey());
        }
    }
    std::sort(next.begin(), next.end());
    std::sort(active.begin(), active.end());
    return next != active;
}

void ModsHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == steamWorkshopButton) {
        if (const ferun::distribution::steam::Mods* workshop = getWorkshop()) {
            workshop->showWorkshopPage();
        }
        return;
    }
    if (&message.component != okButton) {
        return;
    }
    const bool changed = store();
    setVisible(false, true, true);
    menuScreen->getExtraHUD()->setVisible(true, true, true);
    if (changed) {
        ferun::core::Language& language = getCore().getLanguage();
        StatusPanel::Parameters parameters;
        parameters.title = language.get("Messages/Warning", true);
        parameters.text = language.get("Messages/RestartRequired", true);
        gameGUI.getStatusPanel()->show(parameters);
    }
}

} // namespace brennix::gui::menu
