#include "Brennix/GUI/World/BuildingOverlay.h"

#include "Brennix/GUI/World/BuildingSlot.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/ColorManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"

namespace brennix::gui::world {

Overlay::BuildingOverlay::BuildingOverlay(Overlay& overlay, brennix::world::Tile& tile)
    : OverlayEntity(overlay, tile.getID()), tile(tile)
{
    setBlueprint(&gui.getBlueprintManager().get("World/BuildingOverlay", true));
}

Overlay::BuildingOverlay::~BuildingOverlay()
{
    for (std::unique_ptr<BuildingSlot>& slot : slots) {
        slot->removeFromParent();
    }
}

void Overlay::BuildingOverlay::onBlueprintBuilt()
{
    dropSlots();
    refresh();
    OverlayEntity::onBlueprintBuilt();
}

bool Overlay::BuildingOverlay::isShown() const
{
    const SelectionController& controller = overlay.getSelectionController();
    const brennix::world::City* selected = controller.getSelectedCity();
    if (selected != nullptr && tile.getCity() == selected) {
        return true;
    }
    // An ability aimed at buildings marks the slots of every tile it accepts.
    const brennix::world::action::Action* action = controller.getSelectedAction();
    return action != nullptr && action->targetsBuildings() && action->isValid(&tile);
}

ferun::gui::Container* Overlay::BuildingOverlay::getContainer() const { return overlay.getBuildingOverlayContainer(); }

void Overlay::BuildingOverlay::updateScreenPosition() { placeAt(tile.getPosition(), true, false, -24); }

void Overlay::BuildingOverlay::dropSlots()
{
    for (std::unique_ptr<BuildingSlot>& slot : slots) {
        slot->removeFromParent();
        gui.addToDeletionQueue(std::move(slot));
    }
    slots.clear();
}

void Overlay::BuildingOverlay::refresh()
{
    brennix::world::World& world = overlay.getWorld();
    brennix::world::Player* player = tile.getCity() != nullptr ? &tile.getCity()->getOwner() : world.findControlledPlayer();
    const std::size_t count = player != nullptr ? tile.getBuildingSlots(player) : 0;
    if (slots.size() == count) {
        return;
    }
    dropSlots();
    if (!world.isGameLoaded()) {
        return;
    }
    for (std::size_t index = 0; index < count; ++index) {
        slots.push_back(std::make_unique<BuildingSlot>(overlay));
        addChild(*slots.back());
    }
    assignBuildings();
}

void Overlay::BuildingOverlay::assignBuildings()
{
    const std::vector<brennix::world::Building*>& buildings = tile.getBuildings();
    const ferun::core::Color& gray = getCore().getColorManager().get("GUI/Gray", true);
    std::size_t next = 0;
    for (std::size_t index = 0; index < slots.size(); ++index) {
        if (next >= buildings.size()) {
            slots[index]->setBuilding(nullptr);
            continue;
        }
        const brennix::world::Building* building = buildings[next++];
        slots[index]->setBuilding(building);
        slots[index]->getIcon()->setColor(ferun::core::Color(1, 1, 1, 1));
        // A building of several slots fills the following ones too, as far as they go.
        for (std::uint32_t more = 1; more < building->getSlotsRequired() && index + 1 < slots.size(); ++more) {
            ++index;
            slots[index]->setBuilding(building);
            slots[index]->getIcon()->setColor(gray);
        }
    }
}

void Overlay::BuildingOverlay::updateBuilding(const brennix::world::Building& building)
{
    for (std::unique_ptr<BuildingSlot>& slot : slots) {
        if (slot->getBuilding() == &building) {
            slot->setBuilding(&building);
        }
    }
}

} // namespace brennix::gui::world
