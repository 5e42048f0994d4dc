#include "Brennix/GUI/Tip/AcquireTile.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/World.h"

#include <algorithm>

namespace bw = brennix::world;

namespace brennix::gui::tip {

std::string AcquireTile::getActionName() const
{
    if (!getWorld().isGameLoaded()) {
        return {};
    }
    return isFaction("Morvrins") ? "Morvrins/AcquireTile" : "AcquireTile";
}

ferun::gui::Component* AcquireTile::getTargetComponent(const world::SelectionController&) const
{
    return findCityBuildingsButton(getActionName());
}

const bw::Tile* AcquireTile::getTargetTileForAction(const world::SelectionController& selection) const
{
    const bw::action::Action* action = findOwnSelectedAction(selection);
    if (action == nullptr) {
        return nullptr;
    }
    // Only a tile that can hold buildings is worth its price.
    std::vector<const bw::Tile*> roomy;
    for (const bw::Tile* tile : action->getTargetTiles()) {
        if (tile->getBuildingSlots(&action->getPlayer()) != 0) {
            roomy.push_back(tile);
        }
    }
    return getBestTarget(*action, roomy);
}

bool AcquireTile::isApplicableToCity(const bw::City& city) const
{
    if (city.getBuildingSlotsRemaining() != 0) {
        return false;
    }
    const std::vector<bw::BuildingGroup*>& groups = city.getBuildingGroups();
    return std::none_of(groups.begin(), groups.end(), [](const bw::BuildingGroup* group) {
        return group->getBuildingUnderConstruction() != nullptr;
    });
}

} // namespace brennix::gui::tip
