#include "Brennix/GUI/World/ActionButton.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Input/Control.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::gui::world {

namespace bw = brennix::world;

ActionButton::ActionButton(GUI& gui)
    : ferun::gui::ImageButton(gui, &gui.getBlueprintManager().get("World/ActionButton", true)),
      worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    ferun::gui::ImageButton::getListeners().add(*this);
    // The blueprint was built before this class could hear of it. The cooldown's turns are drawn
    // centred over the icon.
    placeLabelOverImage(ferun::core::Alignment::MiddleCenter);
}

ActionButton::~ActionButton() = default;

void ActionButton::onBlueprintBuilt()
{
    ferun::gui::ImageButton::onBlueprintBuilt();
    placeLabelOverImage(ferun::core::Alignment::MiddleCenter);
}

std::string ActionButton::getBindingName(std::size_t index) const
{
    const ferun::input::Control* control = getControl();
    return control != nullptr ? control->getBindingName(static_cast<std::uint32_t>(index)) : std::string();
}

void ActionButton::refresh()
{
    if (action == nullptr) {
        setEnabled(false);
        setOpacity(0.5);
        return;
    }
    refreshIcon();
    refreshHint();
    const bool passive = action->getData().passive;
    const bool usable = action->isUsable();
    if (passive && action->isEnabled() && usable) {
        // A switched-on ability stands out from the ordinary buttons.
        ferun::video::Texture* emphasized = &getVideo().getTextureManager().get("GUI/EmphasizedButton", true);
        setTexture(emphasized);
        setPressedTexture(emphasized);
    }
    // A passive ability that cannot be switched off has nothing to do when pressed.
    setEnabled(usable && (!passive || action->isDisableable()));
    ferun::gui::Label* label = getLabel();
    if (label == nullptr) {
        return;
    }
    label->setColor(ferun::core::Color(1, 1, 1, 1));
    const double cooldown = action->getCooldownRemaining();
    if (action->getCharges() <= 0 && cooldown > 0.0) {
        label->setCaption(ferun::core::UTF32String(ferun::core::toString(cooldown)));
        label->setVisible(true, false, false);
    } else {
        label->setVisible(false, false, false);
    }
}

void ActionButton::refreshIcon()
{
    if (action != nullptr && image != nullptr) {
        image->setTexture(action->getIcon());
    }
}

void ActionButton::refreshHint()
{
    if (action == nullptr) {
        return;
    }
    bw::HintParameters parameters("GUI/Hint");
    parameters.control = getControl() != nullptr ? this : nullptr;
    parameters.reason = action->getUnusableReason();
    setHint(action->getHint(parameters));
}

void ActionButton::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component != this || action == nullptr) {
        return;
    }
    bw::Actor& actor = action->getActor();
    if (!actor.getPlayer().isCommandable()) {
        return;
    }
    WorldScreen& screen = worldHUD.getWorldScreen();
    // The world may have changed since the button was drawn: an action that can no longer be
    // used gives no order and says why.
    if (!action->isUsable()) {
        const std::string reason = action->getUnusableReason();
        screen.showMessage(reason.empty() ? getText(*this, "GUI/NotUsable") : reason);
        refresh();
        return;
    }
    const bw::Player* controlled = worldHUD.getWorld().findControlledPlayer();
    if (actor.canAct() && controlled != nullptr && controlled->canAct()) {
        screen.getSelectionController().selectAction(*action);
        return;
    }
    screen.showMessage(getText(*this, "Messages/PleaseWait"));
}

ActionButton* ActionButton::find(const std::vector<std::unique_ptr<ActionButton>>& buttons, const std::string& name)
{
    for (const std::unique_ptr<ActionButton>& button : buttons) {
        if (button->getAction() != nullptr && button->getAction()->getData().getName() == name) {
            return button.get();
        }
    }
    return nullptr;
}

void ActionButton::discardAll(std::vector<std::unique_ptr<ActionButton>>& buttons)
{
    for (std::unique_ptr<ActionButton>& button : buttons) {
        button->removeFromParent();
        ferun::gui::GUI& gui = button->getGUI();
        gui.addToDeletionQueue(std::move(button));
    }
    buttons.clear();
}

} // namespace brennix::gui::world
