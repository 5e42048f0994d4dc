#include "Brennix/GUI/World/BuildingSlot.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"

namespace brennix::gui::world {

Overlay::BuildingSlot::BuildingSlot(Overlay& overlay) : ferun::gui::Container(overlay.getGUI()), overlay(overlay)
{
    registerComponent("contentContainer", contentContainer);
    registerComponent("icon", icon);
    setBlueprint(&gui.getBlueprintManager().get("World/BuildingSlot", true));
}

Overlay::BuildingSlot::~BuildingSlot() = default;

void Overlay::BuildingSlot::onBlueprintBuilt()
{
    contentContainer->setInteractive(false);
    icon->setInteractive(false);
    getListeners().add(*this);
    ferun::gui::Container::onBlueprintBuilt();
}

void Overlay::BuildingSlot::onMessage(const ferun::gui::ComponentReleasedMessage& message)
{
    if (&message.component != this || building == nullptr || building->getGroup() == nullptr) {
        return;
    }
    overlay.getSelectionController().selectBuildingGroup(*building->getGroup());
}

void Overlay::BuildingSlot::setBuilding(const brennix::world::Building* next)
{
    // A building that has left the world since the slots were filled shows as an empty slot.
    if (next != nullptr && overlay.getWorld().getBuildingManager().find(next->getID()) != next) {
        next = nullptr;
    }
    building = next;
    if (next != nullptr && next->isConstructed()) {
        setOpacity(-1);
        setHint(next->getHint(brennix::world::HintParameters("GUI/Hint")));
        icon->setTexture(next->getType().getIcon());
        icon->setVisible(true, true, true);
        return;
    }
    setOpacity(0.75);
    setHintComponent(nullptr);
    icon->setVisible(false, true, true);
}

} // namespace brennix::gui::world
