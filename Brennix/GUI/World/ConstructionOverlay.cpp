#include "Brennix/GUI/World/ConstructionOverlay.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Unit/Order.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/ImageButton.h"
#include "Ferun/GUI/Label.h"

namespace brennix::gui::world {

Overlay::ConstructionOverlay::ConstructionOverlay(Overlay& overlay, brennix::world::City& city)
    : OverlayEntity(overlay, city.getID()), city(city)
{
    registerComponent("orderButton", orderButton);
    setBlueprint(&gui.getBlueprintManager().get("World/ConstructionOverlay", true));
}

Overlay::ConstructionOverlay::~ConstructionOverlay() = default;

void Overlay::ConstructionOverlay::onBlueprintBuilt()
{
    orderButton->setEnabled(false);
    orderButton->getLabel()->setColor(ferun::core::Color(1, 1, 1, 1));
    OverlayEntity::onBlueprintBuilt();
    refresh();
}

bool Overlay::ConstructionOverlay::isShown() const
{
    return overlay.getSelectionController().getSelectedCity() == &city;
}

ferun::gui::Container* Overlay::ConstructionOverlay::getContainer() const
{
    return overlay.getConstructionOverlayContainer();
}

brennix::world::Tile& Overlay::ConstructionOverlay::getTile() const { return city.getTile(); }

const brennix::world::Order* Overlay::ConstructionOverlay::findConstructionOrder() const
{
    const brennix::world::BuildingGroup* group = city.getConstructionBuildingGroup();
    if (group == nullptr) {
        return nullptr;
    }
    const brennix::world::Order& order = group->getCurrentOrder();
    return order.findAction() != nullptr && order.target != nullptr ? &order : nullptr;
}

void Overlay::ConstructionOverlay::updateScreenPosition()
{
    if (const brennix::world::Order* order = findConstructionOrder()) {
        placeAt(order->target->getPosition(), true, false, -64);
    }
}

void Overlay::ConstructionOverlay::refresh()
{
    const brennix::world::Order* order = findConstructionOrder();
    if (order == nullptr) {
        orderButton->setVisible(false, true, true);
        return;
    }
    brennix::world::action::Action& action = order->getAction();
    orderButton->getImage()->setTexture(action.getIcon());
    const brennix::world::Actor* actor = action.findActor();
    orderButton->getLabel()->setCaption(
        ferun::core::UTF32String(actor != nullptr ? actor->getTurnsToCompleteText() : std::string()));
    brennix::world::HintParameters parameters("GUI/Hint");
    parameters.tile = order->target;
    orderButton->setHint(action.getHint(parameters));
    orderButton->setVisible(true, true, true);
}

} // namespace brennix::gui::world
