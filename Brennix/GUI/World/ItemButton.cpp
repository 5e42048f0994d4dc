#include "Brennix/GUI/World/ItemButton.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Unit/Item.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"

namespace brennix::gui::world {

namespace bw = brennix::world;

ItemButton::ItemButton(GUI& gui) : ActionButton(gui) {}

ItemButton::~ItemButton() = default;

void ItemButton::setItem(bw::Item* next)
{
    item = next;
    bw::action::Action* first = nullptr;
    if (item != nullptr && !item->getActions().getActions().empty()) {
        first = item->getActions().getActions().front();
    }
    setAction(first);
}

void ItemButton::refreshHint()
{
    bw::action::Action* action = getAction();
    if (item == nullptr || item->findType() == nullptr || action == nullptr) {
        return;
    }
    bw::HintParameters parameters("GUI/Hint");
    parameters.control = getControl() != nullptr ? this : nullptr;
    parameters.reason = action->getUnusableReason();
    setHint(item->getType().getHint(parameters));
}

void ItemButton::refreshIcon()
{
    if (item != nullptr && item->findType() != nullptr && image != nullptr) {
        image->setTexture(item->getType().getIcon());
    }
}

void ItemButton::onMessage(const ferun::gui::ComponentClickedMessage& message)
{
    if (&message.component == this && getAction() != nullptr) {
        // Using an item lets go of the lock the selection of a unit needing orders set.
        getWorldHUD().getWorldScreen().getSelectionController().selectedUnitNeededOrders = false;
    }
    ActionButton::onMessage(message);
}

} // namespace brennix::gui::world
