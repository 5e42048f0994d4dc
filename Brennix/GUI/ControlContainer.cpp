#include "Brennix/GUI/ControlContainer.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/SettingsHUD.h"
#include "Brennix/GUI/StatusPanel.h"
#include "Brennix/GUI/Texts.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/Binding.h"
#include "Ferun/Input/Control.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Event.h"
#include "Ferun/Input/EventQueue.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Keyboard.h"

namespace brennix::gui {

ControlContainer::ControlContainer(SettingsHUD& screen) : ferun::gui::Container(screen.getGameGUI()), screen(screen)
{
    registerComponent("bindingButtonsContainer", bindingButtonsContainer);
    registerComponent("label", label);
    setBlueprint(&screen.getGameGUI().getBlueprintManager().get("ControlContainer", true));
}

ControlContainer::~ControlContainer()
{
    for (std::unique_ptr<ferun::gui::Button>& button : bindingButtons) {
        button->removeFromParent();
    }
}

void ControlContainer::refresh()
{
    FERUN_ASSERT(control);
    for (std::unique_ptr<ferun::gui::Button>& button : bindingButtons) {
        button->removeFromParent();
        getGUI().addToDeletionQueue(std::move(button));
    }
    bindingButtons.clear();
    for (const ferun::input::Binding& binding : control->getBindings()) {
        createBindingButton(binding.getDisplayName());
    }
    if (control->getBindings().empty()) {
        createBindingButton(std::string());
    }
    label->setCaption(ferun::core::UTF32String(getText(*this, "Settings/" + control->getName())));
}

void ControlContainer::createBindingButton(const std::string& caption)
{
    auto button = std::make_unique<ferun::gui::Button>(getGUI());
    button->setHint(getText(*this, "GUI/BindingHint"));
    // As wide as its key's name (at least a button's width): a second binding stands beside the
    // first in the row.
    button->setPreferredSize(ferun::core::Vector(ferun::gui::Component::wrapContent, label->getPreferredSize().y, 0, 0));
    if (ferun::gui::Label* buttonLabel = button->getLabel()) {
        buttonLabel->setCaption(ferun::core::UTF32String(caption));
    }
    button->getListeners().add(*this);
    bindingButtonsContainer->addChild(*button);
    bindingButtons.push_back(std::move(button));
}

std::int32_t ControlContainer::findButton(const ferun::gui::Component& component) const
{
    for (std::size_t index = 0; index < bindingButtons.size(); ++index) {
        if (bindingButtons[index].get() == &component) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

void ControlContainer::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    FERUN_ASSERT(control);
    const std::int32_t index = findButton(message.component);
    if (index >= 0) {
        startCapture(index, static_cast<std::size_t>(index) >= control->getBindings().size());
    }
}

void ControlContainer::onMessage(const ferun::gui::ComponentMiddlePressedMessage& message)
{
    FERUN_ASSERT(control);
    const std::int32_t index = findButton(message.component);
    if (index >= 0) {
        startCapture(index, true);
    }
}

void ControlContainer::onMessage(const ferun::gui::ComponentRightPressedMessage& message)
{
    FERUN_ASSERT(control);
    const std::int32_t index = findButton(message.component);
    std::vector<ferun::input::Binding>& bindings = control->getBindings();
    if (index < 0 || static_cast<std::size_t>(index) >= bindings.size()) {
        return;
    }
    bindings.erase(bindings.begin() + index);
    control->save();
    refresh();
}

void ControlContainer::startCapture(std::int32_t index, bool adding)
{
    StatusPanel::PromptParameters parameters;
    parameters.title = getText(*this, "Messages/Info");
    parameters.text = menu::formatText(getText(*this, "Messages/SetBinding"), getText(*this, "Settings/" + control->getName()));
    // The row may be refreshed (its buttons replaced) before the capture ends: the step keeps the
    // binding's position, never a button.
    const auto position = static_cast<std::uint32_t>(index);
    parameters.onInput = [this, adding, position] {
        if (adding) {
            addBinding();
        } else {
            changeBinding(position);
        }
    };
    screen.getGameGUI().getStatusPanel()->showPrompt(parameters);
}

bool ControlContainer::isCaptureEvent() const
{
    const ferun::input::Event& event = getInput().getEventQueue().getEvent();
    switch (event.type) {
    case ferun::input::Event::KeyPressed:
        return !getInput().getKeyboard().isModifierKeyEvent();
    case ferun::input::Event::KeyReleased:
    case ferun::input::Event::ButtonPressed:
        return true;
    default:
        return false;
    }
}

bool ControlContainer::addBinding()
{
    FERUN_ASSERT(control);
    ferun::input::Binding captured(getInput());
    if (!isCaptureEvent() || !captured.setFromEvent()) {
        return false;
    }
    unbindInput();
    control->getBindings().push_back(captured);
    control->save();
    refresh();
    finishCapture();
    return true;
}

bool ControlContainer::changeBinding(std::uint32_t index)
{
    FERUN_ASSERT(control);
    ferun::input::Binding captured(getInput());
    if (!isCaptureEvent() || !captured.setFromEvent()) {
        return false;
    }
    std::vector<ferun::input::Binding>& bindings = control->getBindings();
    const auto same = [&captured](const ferun::input::Binding& binding) {
        return binding.getButton() == captured.getButton() && binding.getKey() == captured.getKey() &&
               binding.getMods() == captured.getMods();
    };
    if (index < bindings.size() && same(bindings[index])) {
        finishCapture();
        return true;
    }
    // When this action held the input at an earlier position, that binding goes and the changed
    // one moves up by one.
    std::int32_t earlier = -1;
    for (std::uint32_t position = 0; position < index && position < bindings.size(); ++position) {
        if (same(bindings[position])) {
            earlier = static_cast<std::int32_t>(position);
            break;
        }
    }
    const std::size_t count = bindings.size();
    unbindInput();
    std::uint32_t target = index;
    if (earlier >= 0 && bindings.size() < count) {
        --target;
    }
    if (target < bindings.size()) {
        bindings[target] = captured;
    } else {
        bindings.push_back(captured);
    }
    control->save();
    refresh();
    finishCapture();
    return true;
}

void ControlContainer::unbindInput()
{
    FERUN_ASSERT(control);
    if (control->isShareable()) {
        return;
    }
    ferun::input::Control* loser = getInput().getControlManager().takeBinding();
    if (loser == nullptr) {
        return;
    }
    loser->save();
    screen.getControlsSettings().getRow(*loser).refresh();
    const std::string name = getText(*this, "Settings/" + loser->getName());
    screen.getGameGUI().getStatusPanel()->showError(
        getText(*this, "Messages/Warning"), menu::formatText(getText(*this, "Messages/UnboundControl"), name));
}

void ControlContainer::finishCapture() { screen.getGameGUI().getStatusPanel()->hideProgress(); }

} // namespace brennix::gui
