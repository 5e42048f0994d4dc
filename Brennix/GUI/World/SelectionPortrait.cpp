#include "Brennix/GUI/World/SelectionPortrait.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/Menu/FormatText.h"
#include "Brennix/GUI/Texts.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/Portrait.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/ActorType.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"

#include <string>

namespace brennix::gui::world {

namespace bw = brennix::world;

SelectionPortrait::SelectionPortrait(GUI& gui)
    : ferun::gui::Container(gui), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "selectionPortrait");
    registerComponent("image", image);
    registerComponent("orderButton", orderButton);
    setBlueprint(&gui.getBlueprintManager().get("World/SelectionPortrait", true));
    // A change of the GUI's scale resizes the root, not the image (whose size is in the GUI's
    // units): the root's resize tells the view that its pixels changed.
    gui.getListeners().add(*this);
}

SelectionPortrait::~SelectionPortrait() = default;

void SelectionPortrait::onBlueprintBuilt()
{
    ferun::gui::Container::onBlueprintBuilt();
    orderButton->getListeners().add(*this);
    image->getListeners().add(*this);
}

void SelectionPortrait::setActor(const bw::Actor& actor)
{
    // The name is the player's text: it goes into the tooltip's mark-up escaped.
    std::string hint = actor.getHint(bw::HintParameters("GUI/Hint"));
    const std::string name = actor.getName();
    if (const std::size_t at = hint.find(name); at != std::string::npos && !name.empty()) {
        hint.replace(at, name.size(), menu::escapeMarkup(name));
    }
    image->setHint(hint);
    currentOrder = actor.getNextOrder();
    const bw::Player* player = actor.findPlayer();
    if (currentOrder != nullptr && player != nullptr && player->isCommandable()) {
        const bw::action::Action& action = currentOrder->getAction();
        if (ferun::gui::Image* icon = orderButton->getImage()) {
            icon->setTexture(action.getIcon());
        }
        bw::HintParameters parameters("GUI/Hint");
        parameters.tile = currentOrder->target;
        orderButton->setHint(action.getHint(parameters));
        orderButton->setOpacity(1.0);
        orderButton->setVisible(true);
    } else {
        currentOrder = nullptr;
        orderButton->setVisible(false);
    }
}

void SelectionPortrait::cancelOrders()
{
    bw::Unit* unit = worldHUD.getWorldScreen().getSelectionController().getSelectedUnit();
    if (unit == nullptr) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("selectedUnit"));
    }
    bw::Player& player = unit->getPlayer();
    if (!player.isCommandable()) {
        return;
    }
    if (player.canAct()) {
        unit->cancelAllOrders();
    } else {
        worldHUD.getWorldScreen().showMessage(getText(*this, "Messages/PleaseWait"));
    }
}

void SelectionPortrait::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == image) {
        worldHUD.getWorldScreen().getSelectionController().scrollToSelection();
        if (ferun::audio::Audio* audio = getAudio()) {
            playSound(audio->getCachedSoundManager().find("Interface/Press"));
        }
    } else if (&message.component == orderButton) {
        cancelOrders();
    }
}

void SelectionPortrait::onMessage(const ferun::gui::ComponentResizedMessage& message)
{
    if (&message.component == image || &message.component == &getGUI()) {
        resizePortrait();
    }
}

void SelectionPortrait::resizePortrait()
{
    scene::Scene* scene = worldHUD.getWorldScreen().getScene();
    scene::Portrait* view = scene != nullptr ? scene->getPortrait() : nullptr;
    if (view == nullptr || image == nullptr) {
        return;
    }
    const auto scale = static_cast<float>(getGUI().getScale());
    const ferun::core::Vector& size = image->getSize();
    view->setSize(ferun::core::Vector(size.x * scale, size.y * scale, size.z * scale, size.w));
}

} // namespace brennix::gui::world
