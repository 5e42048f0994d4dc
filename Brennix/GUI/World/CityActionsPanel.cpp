#include "Brennix/GUI/World/CityActionsPanel.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/City/CityType.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/Label.h"

namespace brennix::gui::world {

namespace bw = brennix::world;

CityActionsPanel::CityActionsPanel(GUI& gui)
    : ferun::gui::Panel(gui, nullptr), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "cityActionsPanel");
    registerComponent("contentContainer", contentContainer);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/CityActionsPanel", true));
    setVisible(false, false, false);
    worldHUD.getWorld().getCityManager().getListeners().add(*this);
    getSelectionController().getSelectionListeners().add(*this);
}

CityActionsPanel::~CityActionsPanel()
{
    getSelectionController().getSelectionListeners().remove(*this);
    worldHUD.getWorld().getCityManager().getListeners().remove(*this);
}

SelectionController& CityActionsPanel::getSelectionController() const
{
    return worldHUD.getWorldScreen().getSelectionController();
}

void CityActionsPanel::refresh(bw::City& city)
{
    ActionButton::discardAll(actionButtons);
    for (bw::action::Action* action : city.getActions().getActions()) {
        if (action == nullptr || !action->getData().visible || !action->isUnlocked()) {
            continue;
        }
        auto button = std::make_unique<ActionButton>(worldHUD.getGameGUI());
        button->setAction(action);
        button->refresh();
        contentContainer->addChild(*button);
        actionButtons.push_back(std::move(button));
    }
    setVisible(!actionButtons.empty(), true, true);
    if (isVisible()) {
        if (ferun::gui::Label* title = getTitleLabel()) {
            title->setCaption(ferun::core::UTF32String(city.getFaction().getCityType().getActionsTitle()));
        }
    }
}

void CityActionsPanel::onMessage(const bw::CityUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    bw::City* city = message.findEntity();
    if (city != nullptr && city == getSelectionController().getSelectedCity()) {
        refresh(*city);
    }
}

void CityActionsPanel::onMessage(const UnitSelectedMessage&) { setVisible(false, true, true); }

void CityActionsPanel::onMessage(const NothingSelectedMessage&) { setVisible(false, true, true); }

void CityActionsPanel::onMessage(const CitySelectedMessage& message) { refresh(message.selected); }

} // namespace brennix::gui::world
