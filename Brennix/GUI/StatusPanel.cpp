#include "Brennix/GUI/StatusPanel.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"

#include <cmath>

namespace brennix::gui {

StatusPanel::StatusPanel(GUI& gui) : ferun::gui::Panel(gui, nullptr), gameGUI(gui)
{
    registerComponent("cancelButton", cancelButton);
    registerComponent("infoContainer", infoContainer);
    registerComponent("infoLabel", infoLabel);
    registerComponent("okButton", okButton);
    registerComponent("spinnerImage", spinnerImage);
    setBlueprint(&gui.getBlueprintManager().get("StatusPanel", true));
    ferun::gui::Panel::setVisible(false, false, false);
    setProgressive(false);
}

StatusPanel::~StatusPanel()
{
    onCancel = nullptr;
    onInput = nullptr;
    onOK = nullptr;
}

void StatusPanel::onBlueprintBuilt()
{
    ferun::gui::Panel::onBlueprintBuilt();
    cancelButton->getListeners().add(*this);
    okButton->getListeners().add(*this);
    // The Panel base listens to its title label already: a click on the title reaches us too.
}

bool StatusPanel::isBlocked() const { return isVisible() && okButton->isVisible(); }

bool StatusPanel::begin(std::uint32_t width)
{
    if (isBlocked()) {
        return false;
    }
    ferun::gui::Panel::setVisible(false, false, false);
    setPreferredSize(ferun::core::Vector(static_cast<float>(width), wrapContent, 0, 1));
    return true;
}

void StatusPanel::finish(bool progressive)
{
    // The root places nothing by itself: the panel measures its new content and stands in the
    // middle of the window.
    setRearrangeRequired(true);
    rearrange();
    alignInParent(ferun::core::Alignment::MiddleCenter);
    setVisible(true, true, true);
    setProgressive(progressive);
}

void StatusPanel::setOKButton(const std::string& caption, const std::string& hint, bool visible)
{
    if (ferun::gui::Label* label = okButton->getLabel()) {
        label->setCaption(ferun::core::UTF32String(caption));
    }
    okButton->setHint(hint);
    okButton->setVisible(visible, false, false);
}

void StatusPanel::show(const Parameters& parameters)
{
    if (!begin(parameters.width)) {
        return;
    }
    getTitleLabel()->setCaption(ferun::core::UTF32String(parameters.title));
    infoLabel->setCaption(ferun::core::UTF32String(parameters.text));
    infoContainer->setVisible(true, false, false);
    cancelButton->setVisible(true, false, false);
    setOKButton(parameters.okCaption.empty() ? getText(*this, "GUI/OK") : parameters.okCaption, parameters.okHint, true);
    spinnerImage->setVisible(false, false, false);
    onCancel = parameters.onCancel;
    onOK = parameters.onOK;
    onInput = parameters.onInput;
    finish(false);
}

void StatusPanel::showError(const std::string& title, const std::string& message)
{
    if (!begin(420)) {
        return;
    }
    ferun::core::logger.log(title + ": " + message);
    getTitleLabel()->setCaption(ferun::core::UTF32String(title));
    infoLabel->setCaption(ferun::core::UTF32String(message));
    infoContainer->setVisible(true, false, false);
    cancelButton->setVisible(false, false, false);
    setOKButton(getText(*this, "GUI/OK"), std::string(), true);
    spinnerImage->setVisible(false, false, false);
    onCancel = nullptr;
    onOK = nullptr;
    onInput = nullptr;
    finish(false);
}

void StatusPanel::showPrompt(const PromptParameters& parameters)
{
    if (!begin(420)) {
        return;
    }
    ferun::core::logger.log(parameters.title + ": " + parameters.text);
    getTitleLabel()->setCaption(ferun::core::UTF32String(parameters.title));
    infoLabel->setCaption(ferun::core::UTF32String(parameters.text));
    infoContainer->setVisible(true, false, false);
    cancelButton->setVisible(parameters.showCancel, false, false);
    setOKButton(getText(*this, "GUI/OK"), std::string(), parameters.showOK);
    spinnerImage->setVisible(parameters.showSpinner, false, false);
    onCancel = nullptr;
    onOK = nullptr;
    onInput = parameters.onInput;
    finish(parameters.showSpinner);
}

void StatusPanel::showProgress(const std::string& message, bool cancellable)
{
    if (!begin(420)) {
        return;
    }
    ferun::core::logger.log(message);
    getTitleLabel()->setCaption(ferun::core::UTF32String(message));
    infoLabel->setCaption(ferun::core::UTF32String(std::string()));
    infoContainer->setVisible(false, false, false);
    cancelButton->setVisible(cancellable, false, false);
    setOKButton(getText(*this, "GUI/OK"), std::string(), false);
    spinnerImage->setVisible(true, false, false);
    onCancel = nullptr;
    onOK = nullptr;
    onInput = nullptr;
    finish(true);
}

void StatusPanel::hideProgress()
{
    if (!okButton->isVisible()) {
        setVisible(false, true, true);
    }
}

void StatusPanel::setVisible(bool value, bool notify, bool withEffects)
{
    if (!value) {
        setProgressive(false);
    }
    ferun::gui::Panel::setVisible(value, notify, withEffects);
}

bool StatusPanel::processInput()
{
    if (!isVisible()) {
        return false;
    }
    if (onInput) {
        // A copy: the hook may show another message, which replaces it.
        const std::function<void()> hook = onInput;
        hook();
    } else if (isControlPressed(*this, "Controls/Cancel")) {
        // The cancel key answers as the cancel button does, or as OK where OK is the only
        // answer; a prompt's own hook takes every key, the cancel key too.
        for (ferun::gui::Button* button : {cancelButton, okButton}) {
            if (button->isVisible()) {
                button->getListeners().send(ferun::gui::ComponentClickedMessage(*button));
                return true;
            }
        }
    }
    return ferun::gui::Panel::processInput();
}

void StatusPanel::update(double seconds)
{
    ferun::gui::Panel::update(seconds);
    if (isProgressive()) {
        spinnerImage->setRotation(static_cast<float>(std::fmod(spinnerImage->getRotation() + seconds * 100.0, 360.0)));
    }
}

void StatusPanel::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component != cancelButton && &message.component != okButton && &message.component != getTitleLabel()) {
        return;
    }
    // Hidden first, so that the action may show the next message at once. The action is
    // taken out before it runs: it may replace itself.
    setVisible(false, true, true);
    std::function<void()> action;
    if (&message.component == cancelButton) {
        action = onCancel;
    } else if (&message.component == okButton) {
        action = onOK;
    }
    if (action) {
        action();
    }
}

} // namespace brennix::gui
