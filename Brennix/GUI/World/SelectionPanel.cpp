#include "Brennix/GUI/World/SelectionPanel.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/LevelingActionButton.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/SelectionControllerMessage.h"
#include "Brennix/GUI/World/SelectionPortrait.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Network/Network.h"
#include "Brennix/Network/SetUnitNameMessage.h"
#include "Brennix/Scene/Portrait.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/RelativeLayout.h"
#include "Ferun/GUI/ScrollBar.h"
#include "Ferun/GUI/ScrollableContainer.h"
#include "Ferun/GUI/Surface.h"
#include "Ferun/GUI/TextBox.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"

#include <utility>

namespace brennix::gui::world {

namespace bw = brennix::world;

SelectionPanel::SelectionPanel(GUI& gui) : ferun::gui::Panel(gui, nullptr), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "selectionPanel");
    registerComponent("actionsContainer", actionsContainer);
    registerComponent("attributesLabel", attributesLabel);
    registerComponent("portrait", portrait);
    registerComponent("rightSideContainer", rightSideContainer);
    registerComponent("traitsContainer", traitsContainer);
    registerComponent("weaponsLabel", weaponsLabel);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/SelectionPanel", true));
    setVisible(false, false, false);
    ferun::gui::Panel::getListeners().add(static_cast<ferun::gui::ComponentListener&>(*this));
    getSelectionController().getSelectionListeners().add(*this);
    bw::World& world = worldHUD.getWorld();
    world.getActionManager().getListeners().add(*this);
    world.getUnitManager().getListeners().add(*this);
}

SelectionPanel::~SelectionPanel()
{
    getSelectionController().getSelectionListeners().remove(*this);
    bw::World& world = worldHUD.getWorld();
    world.getUnitManager().getListeners().remove(*this);
    world.getActionManager().getListeners().remove(*this);
}

SelectionController& SelectionPanel::getSelectionController() const
{
    return worldHUD.getWorldScreen().getSelectionController();
}

void SelectionPanel::onBlueprintBuilt()
{
    ferun::gui::Panel::onBlueprintBuilt();
    actionButtons.clear();
    actionsContainer->getScrollableContent()->getListeners().add(*this);
    if (ferun::gui::Label* title = getTitleLabel()) {
        title->setVisible(false, false, false);
    }
    // The name is typed where the title stands. The box shows its text as typed, never as
    // mark-up, so a name with "<" in it stays what it is.
    auto box = std::make_unique<ferun::gui::TextBox>(getGUI());
    if (ferun::gui::Surface* surface = box->getSurface()) {
        surface->setVisible(false, false, false);
    }
    box->setPreferredSize(ferun::core::Vector(-1, 28, 0, 1));
    auto layout = std::make_unique<ferun::gui::RelativeLayout>();
    layout->setAlignment(ferun::core::Alignment::MiddleCenter);
    box->getContent()->setLayout(std::move(layout));
    box->setHint(getText(*this, "GUI/RenameHint"));
    box->getTextBoxListeners().add(*this);
    renameTextBox = box.get();
    getTitleContainer()->addOwnedChild(std::move(box));
}

void SelectionPanel::refresh(bw::Unit& unit)
{
    const bw::Player& player = unit.getPlayer();
    renameTextBox->setInteractive(player.isCommandable());
    // A name being typed stays until its editing ends.
    if (!renameTextBox->isEditing()) {
        renameTextBox->setText(unit.getName());
    }
    attributesLabel->setCaption(ferun::core::UTF32String(unit.getPropertiesText()));
    weaponsLabel->setCaption(ferun::core::UTF32String(unit.getWeaponsText()));
    traitsContainer->onBlueprintBuild();
    const bw::ModifierParameters parameters(unit);
    for (const std::string& line : unit.getTraitIconHints(parameters, false)) {
        auto label = std::make_unique<ferun::gui::Label>(getGUI());
        label->setCaption(ferun::core::UTF32String(line));
        traitsContainer->addOwnedChild(std::move(label));
    }
    portrait->setActor(unit);
    refreshActions(unit);
}

void SelectionPanel::refreshActions(bw::Unit& unit)
{
    ActionButton::discardAll(actionButtons);
    const bool leveling = getSelectionController().getMode() == SelectionController::SelectionMode::LevelingUp;
    ferun::input::ControlManager& controls = getInput().getControlManager();
    ferun::gui::Container& content = *actionsContainer->getScrollableContent();
    for (bw::action::Action* action : unit.getActions().getActions()) {
        const bw::action::Action::Data& data = action->getData();
        const bool conditionsShown = !data.useConditionsForVisiblity || action->areConditionsMet();
        bool shown = false;
        if (leveling) {
            shown = data.getName() == LevelingActionButton::levelUpName ||
                    (data.visible && data.rankMax != -1 && conditionsShown);
        } else {
            shown = data.visible && !action->isHidden() && action->isUnlocked() && conditionsShown;
        }
        if (!shown) {
            continue;
        }
        // While the unit spends its level-ups its buttons raise ranks instead of giving orders.
        std::unique_ptr<ActionButton> button;
        if (leveling) {
            button = std::make_unique<LevelingActionButton>(worldHUD.getGameGUI());
        } else {
            button = std::make_unique<ActionButton>(worldHUD.getGameGUI());
        }
        button->setAction(action);
        button->setControl(controls.find("Controls/UnitAction" + std::to_string(actionButtons.size())));
        button->refresh();
        content.addChild(*button);
        actionButtons.push_back(std::move(button));
    }
    while (actionButtons.size() < minimumSlots) {
        auto button = std::make_unique<ActionButton>(worldHUD.getGameGUI());
        button->refresh();
        content.addChild(*button);
        actionButtons.push_back(std::move(button));
    }
}

ActionButton* SelectionPanel::findActionButton(const std::string& name) const
{
    if (!isVisible()) {
        return nullptr;
    }
    return ActionButton::find(actionButtons, name);
}

void SelectionPanel::rename()
{
    bw::Unit* unit = getSelectionController().getSelectedUnit();
    if (unit == nullptr) {
        return;
    }
    const std::string name = renameTextBox->getText();
    if (!unit->getPlayer().isCommandable() || !bw::Unit::isAcceptableName(name)) {
        renameTextBox->setText(unit->getName());
        return;
    }
    bw::World& world = worldHUD.getWorld();
    if (world.isAuthoritative()) {
        unit->setName(name);
        unit->setUpdated();
        return;
    }
    if (network::Network* network = worldHUD.getGameGUI().getApplication().getNetwork()) {
        network->getClientListeners().send(network::SetUnitNameMessage(0, unit, name));
    }
}

void SelectionPanel::onMessage(const ferun::gui::ComponentResizedMessage& message)
{
    if (&message.component != actionsContainer->getScrollableContent()) {
        return;
    }
    float extra = 0.0f;
    const ferun::gui::ScrollBar* bar = actionsContainer->getVerticalScrollBar();
    if (bar != nullptr && bar->isVisible()) {
        extra = bar->getSize().x + bar->getNearMargin().x + bar->getFarMargin().x;
    }
    if (rightSideContainer != nullptr) {
        const ferun::core::Vector size = rightSideContainer->getPreferredSize();
        rightSideContainer->setPreferredSize(ferun::core::Vector(236.0f + extra, size.y, size.z, size.w));
    }
    worldHUD.setRearrangeRequired(true);
}

void SelectionPanel::onMessage(const ferun::gui::ComponentShownMessage& message)
{
    scene::Scene* scene = worldHUD.getWorldScreen().getScene();
    if (&message.component != this || scene == nullptr || scene->getPortrait() == nullptr) {
        return;
    }
    portrait->resizePortrait();
    // The first picture is drawn at once, so the panel never slides in with an old one.
    scene->getPortrait()->resetView();
    scene->updatePortrait(0);
    worldHUD.getGameGUI().requestPortraitRender();
    if (getShowEffect() == nullptr) {
        setPortraitViewEnabled(true);
    }
}

void SelectionPanel::onMessage(const ferun::gui::ComponentHiddenMessage& message)
{
    scene::Scene* scene = worldHUD.getWorldScreen().getScene();
    if (&message.component != this || scene == nullptr || scene->getPortrait() == nullptr) {
        return;
    }
    scene->getPortrait()->setActor(nullptr);
    // Without a hide effect running (none set, or effects off) the view leaves at once.
    if (getHideEffect() == nullptr || getEffectModel() == nullptr) {
        setPortraitViewEnabled(false);
    }
}

void SelectionPanel::onEffectEnded(ferun::gui::effect::Effect& ended)
{
    ferun::gui::Panel::onEffectEnded(ended);
    if (&ended == getShowEffect() && isVisible()) {
        setPortraitViewEnabled(true);
    } else if (&ended == getHideEffect() && !isVisible()) {
        setPortraitViewEnabled(false);
    }
}

void SelectionPanel::setPortraitViewEnabled(bool enabled)
{
    scene::Scene* scene = worldHUD.getWorldScreen().getScene();
    if (scene::Portrait* view = scene != nullptr ? scene->getPortrait() : nullptr) {
        view->setVisible(enabled);
        view->setActive(enabled);
    }
}

void SelectionPanel::onMessage(const UnitSelectedMessage& message)
{
    refresh(message.selected);
    if (ferun::gui::ScrollBar* bar = actionsContainer->getVerticalScrollBar()) {
        bar->setPosition(0);
    }
    setVisible(true);
}

void SelectionPanel::onMessage(const PlayerSelectedMessage&) { setVisible(false); }
void SelectionPanel::onMessage(const NothingSelectedMessage&) { setVisible(false); }
void SelectionPanel::onMessage(const CitySelectedMessage&) { setVisible(false); }

void SelectionPanel::onMessage(const LevelingUpModeSelectedMessage&)
{
    if (bw::Unit* unit = getSelectionController().getSelectedUnit()) {
        refresh(*unit);
    }
}

void SelectionPanel::onMessage(const LevelingUpModeDeselectedMessage&)
{
    if (bw::Unit* unit = getSelectionController().getSelectedUnit()) {
        refresh(*unit);
    }
}

void SelectionPanel::onMessage(const bw::action::ActionUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    bw::Unit* unit = getSelectionController().getSelectedUnit();
    const bw::action::Action* action = message.findEntity();
    if (unit != nullptr && action != nullptr && action->findActor() == unit) {
        refresh(*unit);
    }
}

void SelectionPanel::onMessage(const bw::UnitUpdatedMessage& message)
{
    if (!isOnMainThread(*this)) {
        return;
    }
    bw::Unit* unit = getSelectionController().getSelectedUnit();
    if (unit != nullptr && message.findEntity() == unit) {
        refresh(*unit);
    }
}

void SelectionPanel::onMessage(const ferun::gui::TextBoxEditEndedMessage& message)
{
    if (&message.textBox == renameTextBox) {
        rename();
    }
}

} // namespace brennix::gui::world
