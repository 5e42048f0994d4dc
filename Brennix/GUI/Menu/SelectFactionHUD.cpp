#include "Brennix/GUI/Menu/SelectFactionHUD.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/LobbyHUD.h"
#include "Brennix/GUI/Menu/MenuScreen.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/LabeledListItem.h"
#include "Ferun/GUI/List.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"

namespace brennix::gui::menu {

SelectFactionHUD::SelectFactionHUD(GUI& gui)
    : ferun::gui::Container(gui), gameGUI(gui), menuScreen(gui.getMenuScreen())
{
    FERUN_ASSERT(menuScreen);
    menuScreen->assignRegisteredComponent(*this, "selectFactionHUD");
    registerComponent("factionImage", factionImage);
    registerComponent("factionInfoContainer", factionInfoContainer);
    registerComponent("factionLabel", factionLabel);
    registerComponent("navigationList", navigationList);
    registerComponent("okButton", okButton);
    setBlueprint(&gui.getBlueprintManager().get("Menu/SelectFactionHUD", true));
    setVisible(false, false, false);
}

SelectFactionHUD::~SelectFactionHUD() = default;

void SelectFactionHUD::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    navigationList->getListListeners().add(*this);
    okButton->getListeners().add(*this);
    getListeners().add(*this);
}

const brennix::world::Faction& SelectFactionHUD::getSelectedFaction() const
{
    FERUN_ASSERT(selectedFaction);
    return *selectedFaction;
}

void SelectFactionHUD::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    if (&message.component != this) {
        return;
    }
    for (ferun::gui::ListItem* item : items) {
        navigationList->removeItem(*item);
    }
    items.clear();
    for (const brennix::world::Faction* faction : gameGUI.getWorld().getFactionManager().getAll()) {
        // The neutral player's faction is the wilds': no seat plays it.
        if (!faction->isSeatChoice()) {
            continue;
        }
        auto item = std::make_unique<ferun::gui::LabeledListItem>(
            gameGUI, &gameGUI.getBlueprintManager().get("NavigationListItem", true));
        item->setName(faction->ferun::core::XMLResource::getName());
        item->getLabel()->setCaption(faction->getIconText(20, "") + " " + faction->getLocalizedName());
        items.push_back(item.get());
        navigationList->addItem(std::move(item));
    }
    FERUN_ASSERT(selectedFaction);
    navigationList->selectItem(selectedFaction->ferun::core::XMLResource::getName(), true);
}

void SelectFactionHUD::onMessage(const ferun::gui::ListItemSelectedMessage& message)
{
    if (&message.list != navigationList) {
        return;
    }
    selectedFaction = &gameGUI.getWorld().getFactionManager().get(message.item.getName(), true);
    factionImage->setTexture(selectedFaction->getImage());
    factionLabel->setCaption(selectedFaction->getLocalizedName() + "<br/><br/>" + selectedFaction->getDescription());
    if (ferun::gui::ScrollBar* bar = factionInfoContainer->getVerticalScrollBar()) {
        bar->setPosition(0);
    }
}

void SelectFactionHUD::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component != okButton) {
        return;
    }
    setVisible(false, true, true);
    menuScreen->showWith(*menuScreen->getLobbyHUD(), "FadeInLeft");
}

} // namespace brennix::gui::menu
