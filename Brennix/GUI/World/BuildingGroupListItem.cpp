#include "Brennix/GUI/World/BuildingGroupListItem.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/DisableBuildingMessage.h"
#include "Brennix/Network/EnableBuildingMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupResources.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/ActorType.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <list>

namespace brennix::gui::world {

namespace bw = brennix::world;

BuildingGroupListItem::BuildingGroupListItem(WorldHUD& worldHUD, bw::BuildingGroup& group)
    : ferun::gui::ListItem(worldHUD.getGameGUI(), WithoutBlueprint{}), worldHUD(worldHUD),
      world(worldHUD.getWorld()), group(group)
{
    setName(group.getType().getName());
    registerComponent("actionsField", actionsField);
    registerComponent("disableButton", disableButton);
    registerComponent("enableButton", enableButton);
    registerComponent("image", image);
    registerComponent("label", label);
    registerComponent("orderQueueField", orderQueueField);
    registerComponent("orderRow", orderRow);
    registerComponent("orderRowSeperator", orderRowSeperator);
    registerComponent("sideActionButton", sideActionButton);
    applyOwnBlueprint(&getGUI().getBlueprintManager().get("World/BuildingGroupListItem", true));
    world.getBuildingGroupManager().getListeners().add(*this);
}

BuildingGroupListItem::~BuildingGroupListItem() { world.getBuildingGroupManager().getListeners().remove(*this); }

void BuildingGroupListItem::onBlueprintBuilt()
{
    ferun::gui::ListItem::onBlueprintBuilt();
    image->setInteractive(false);
    label->setInteractive(false);
    if (sideActionButton != nullptr) {
        if (bw::action::Action* rush = group.getActions().getRushProduction()) {
            sideActionButton->setAction(rush);
            sideActionButton->refresh();
        } else {
            sideActionButton->setVisible(false);
        }
    }
    refresh();
    enableButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    disableButton->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
}

void BuildingGroupListItem::refresh()
{
    const bw::ActorType& type = group.getType();
    image->setTexture(type.getIcon());
    const std::vector<bw::Building*>& buildings = group.getBuildings();
    if (!buildings.empty()) {
        image->setHint(buildings.front()->getHint(bw::HintParameters("GUI/Hint")));
    }
    const std::size_t enabled = group.getEnabledBuildings().size();
    const std::size_t total = buildings.size();
    // Types whose buildings are never switched off show no count and no switches.
    const auto* buildingType = dynamic_cast<const bw::BuildingType*>(&type);
    const bool switchable = buildingType == nullptr || buildingType->isDisablable();
    std::string caption = "<style name='Heading'/>" + group.getName();
    if (switchable) {
        caption += " (" + ferun::core::toString(static_cast<unsigned long long>(enabled)) + "/" +
                   ferun::core::toString(static_cast<unsigned long long>(total)) + ")";
    }
    caption += "<br/><style name='Default'/>" + group.getResources().getSummary();
    label->setCaption(ferun::core::UTF32String(caption));
    setHint(group.getHint(bw::HintParameters()));
    // The counts alone decide: a row of a group this machine may not command shows the same
    // buttons, and a press there does nothing.
    disableButton->setEnabled(enabled != 0);
    enableButton->setEnabled(enabled < total);
    disableButton->setVisible(switchable);
    enableButton->setVisible(switchable);
    refreshOrderQueue();
    refreshActions();
}

void BuildingGroupListItem::refreshOrderQueue()
{
    if (sideActionButton != nullptr && sideActionButton->isVisible()) {
        sideActionButton->refresh();
    }
    for (auto& [button, orderID] : orderButtons) {
        button->removeFromParent();
        // A press of this very button may be what refreshes the row: it goes after the frame.
        getGUI().addToDeletionQueue(std::move(button));
    }
    orderButtons.clear();
    for (const bw::Order& order : group.getOrders()) {
        bw::action::Action& action = order.getAction();
        auto button = std::make_unique<ferun::gui::ImageButton>(getGUI());
        button->setPreferredSize(ferun::core::Vector(24, 24, 0, 1));
        if (orderButtons.empty()) {
            // The current order stands out and counts down the turns its production still needs.
            button->placeLabelOverImage(ferun::core::Alignment::BottomRight);
            if (ferun::gui::Label* turns = button->getLabel()) {
                turns->setCaption(ferun::core::UTF32String("<style name='Shadowed'/>" + group.getTurnsToCompleteText()));
            }
            ferun::video::Texture* emphasized = &getVideo().getTextureManager().get("GUI/EmphasizedButton", true);
            button->setTexture(emphasized);
            button->setPressedTexture(emphasized);
        }
        if (ferun::gui::Image* icon = button->getImage()) {
            icon->setTexture(action.getIcon());
        }
        bw::HintParameters parameters("GUI/Hint");
        parameters.tile = order.target;
        button->setHint(action.getQueuedOrderHint(parameters));
        orderQueueField->addChild(*button);
        button->getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
        orderButtons.emplace_back(std::move(button), order.id);
    }
    const bool queued = !orderButtons.empty();
    for (ferun::gui::Component* part : {orderRow, orderRowSeperator}) {
        if (part != nullptr) {
            part->setVisible(queued);
        }
    }
}

void BuildingGroupListItem::refreshActions()
{
    ActionButton::discardAll(actionButtons);
    for (bw::action::Action* action : group.getActions().getActions()) {
        if (action == nullptr || !action->getData().visible || !action->isUnlocked()) {
            continue;
        }
        auto button = std::make_unique<ActionButton>(worldHUD.getGameGUI());
        button->setAction(action);
        button->refresh();
        actionsField->addChild(*button);
        actionButtons.push_back(std::move(button));
    }
}

ActionButton* BuildingGroupListItem::findActionButton(const std::string& name) const
{
    if (!isVisible()) {
        return nullptr;
    }
    return ActionButton::find(actionButtons, name);
}

bool BuildingGroupListItem::mayOrder()
{
    if (!group.getPlayer().isCommandable()) {
        return false;
    }
    if (!world.getControlledPlayer().canAct()) {
        worldHUD.getWorldScreen().showMessage(getText(*this, "Messages/PleaseWait"));
        return false;
    }
    return true;
}

void BuildingGroupListItem::switchBuilding(bool enable)
{
    if (!mayOrder()) {
        return;
    }
    if (world.isAuthoritative()) {
        group.setBuildingEnabled(enable);
        group.setUpdated();
        return;
    }
    if (network::Network* network = worldHUD.getGameGUI().getApplication().getNetwork()) {
        if (enable) {
            network->getClientListeners().send(network::EnableBuildingMessage(0, &group));
        } else {
            network->getClientListeners().send(network::DisableBuildingMessage(0, &group));
        }
    }
}

void BuildingGroupListItem::cancelOrder(std::uint32_t& orderID)
{
    if (!mayOrder()) {
        return;
    }
    worldHUD.getWorldScreen().getSelectionController().selectBuildingGroup(group);
    // The order may have ended or been cancelled since the button was made; a second press
    // before the row refreshes cancels nothing.
    const std::list<bw::Order>& orders = group.getOrders();
    const bool queued = orderID != 0 && std::any_of(orders.begin(), orders.end(), [orderID](const bw::Order& order) {
                            return order.id == orderID;
                        });
    if (queued) {
        group.cancelOrder(orderID);
    }
    orderID = 0;
}

void BuildingGroupListItem::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == enableButton) {
        switchBuilding(true);
        return;
    }
    if (&message.component == disableButton) {
        switchBuilding(false);
        return;
    }
    for (auto& [button, orderID] : orderButtons) {
        if (&message.component == button.get()) {
            cancelOrder(orderID);
            return;
        }
    }
}

void BuildingGroupListItem::onMessage(const bw::BuildingGroupUpdatedMessage& message)
{
    if (isOnMainThread(*this) && isOwnGroup(message.findEntity())) {
        refresh();
    }
}

void BuildingGroupListItem::onMessage(const bw::BuildingGroupOrderEnqueuedMessage& message)
{
    if (isOnMainThread(*this) && isOwnGroup(message.findEntity())) {
        refresh();
    }
}

void BuildingGroupListItem::onMessage(const bw::BuildingGroupOrderCanceledMessage& message)
{
    if (isOnMainThread(*this) && isOwnGroup(message.findEntity())) {
        refresh();
    }
}

void BuildingGroupListItem::onMessage(const bw::BuildingGroupOrderEndedMessage& message)
{
    if (isOnMainThread(*this) && isOwnGroup(message.findEntity())) {
        refresh();
    }
}

} // namespace brennix::gui::world
