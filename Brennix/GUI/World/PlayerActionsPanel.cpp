#include "Brennix/GUI/World/PlayerActionsPanel.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"

#include <algorithm>

namespace brennix::gui::world {

namespace bw = brennix::world;

PlayerActionsPanel::PlayerActionsPanel(GUI& gui)
    : ferun::gui::Panel(gui, nullptr), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "playerActionsPanel");
    registerComponent("contentContainer", contentContainer);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/PlayerActionsPanel", true));
    bw::World& world = worldHUD.getWorld();
    world.getActionManager().getListeners().add(*this);
    world.getPlayerManager().getListeners().add(*this);
    getSelectionController().getSelectionListeners().add(*this);
}

PlayerActionsPanel::~PlayerActionsPanel()
{
    getSelectionController().getSelectionListeners().remove(*this);
    bw::World& world = worldHUD.getWorld();
    world.getPlayerManager().getListeners().remove(*this);
    world.getActionManager().getListeners().remove(*this);
}

SelectionController& PlayerActionsPanel::getSelectionController() const
{
    return worldHUD.getWorldScreen().getSelectionController();
}

void PlayerActionsPanel::clearButtons()
{
    ActionButton::discardAll(actionButtons);
}

void PlayerActionsPanel::refresh(bw::Player& player)
{
    if (ferun::gui::Label* title = getTitleLabel()) {
        const bw::Faction* faction = player.findFaction();
        title->setCaption(ferun::core::UTF32String(faction != nullptr ? faction->getActionsTitle() : std::string()));
    }
    clearButtons();
    ferun::input::ControlManager& controls = getInput().getControlManager();
    const std::vector<bw::action::Action*>& actions = player.getActions().getActions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        FERUN_ASSERT(actions[i]);
        bw::action::Action& action = *actions[i];
        if (!action.getData().visible || !action.isUnlocked()) {
            continue;
        }
        auto button = std::make_unique<ActionButton>(worldHUD.getGameGUI());
        button->setAction(&action);
        // The key follows the action's place in the whole list, so a key keeps its action
        // whichever of the others show.
        button->refresh();
        button->setControl(controls.find("Controls/PlayerAction" + std::to_string(i)));
        contentContainer->addChild(*button);
        actionButtons.push_back(std::move(button));
    }
    setVisible(!actionButtons.empty());
}

void PlayerActionsPanel::refreshControlled()
{
    if (bw::Player* player = worldHUD.getWorld().findControlledPlayer()) {
        refresh(*player);
    }
}

ActionButton* PlayerActionsPanel::findActionButton(const std::string& name) const
{
    return ActionButton::find(actionButtons, name);
}

void PlayerActionsPanel::onMessage(const bw::action::ActionRemovedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    // The buttons never outlive their actions (a game that ends takes every action with it);
    // the next update of the player draws the row again.
    const bw::action::Action* removed = message.findEntity();
    const bool held = std::any_of(actionButtons.begin(), actionButtons.end(),
                                  [removed](const auto& button) { return button->getAction() == removed; });
    if (removed != nullptr && held) {
        clearButtons();
        setVisible(false, false, false);
    }
}

void PlayerActionsPanel::onMessage(const bw::action::ActionUpdatedMessage& message)
{
    // A selected city keeps the row away, whatever changes in it.
    if (!isOnMainThread(*this) || getSelectionController().getSelectedCity() != nullptr) {
        return;
    }
    const bw::action::Action* action = message.findEntity();
    bw::Player* controlled = worldHUD.getWorld().findControlledPlayer();
    if (action != nullptr && controlled != nullptr && action->hasActor() && &action->getActor() == controlled) {
        refresh(*controlled);
    }
}

void PlayerActionsPanel::onMessage(const bw::PlayerUpdatedMessage& message)
{
    if (!isOnMainThread(*this) || getSelectionController().getSelectedCity() != nullptr) {
        return;
    }
    bw::Player* controlled = worldHUD.getWorld().findControlledPlayer();
    if (controlled != nullptr && message.findEntity() == controlled) {
        refresh(*controlled);
    }
}

void PlayerActionsPanel::onMessage(const UnitSelectedMessage&)
{
    if (!isVisible()) {
        refreshControlled();
    }
}

void PlayerActionsPanel::onMessage(const NothingSelectedMessage&)
{
    if (!isVisible()) {
        refreshControlled();
    }
}

void PlayerActionsPanel::onMessage(const CitySelectedMessage&) { setVisible(false); }

} // namespace brennix::gui::world
