#include "Brennix/GUI/Tip/ProduceInfantry.h"

#include "Brennix/GUI/World/BuildingGroupListItem.h"
#include "Brennix/GUI/World/CityBuildingsPanel.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/ActorType.h"

#include <algorithm>

namespace bw = brennix::world;

namespace brennix::gui::tip {

bool ProduceInfantry::hasInfantryGroup(const bw::City& city)
{
    const std::vector<bw::BuildingGroup*>& groups = city.getBuildingGroups();
    return std::any_of(groups.begin(), groups.end(), [](const bw::BuildingGroup* group) {
        const std::string& type = group->getType().getName();
        return std::any_of(std::begin(infantryGroupTypes), std::end(infantryGroupTypes),
                           [&type](const char* infantry) { return type == infantry; });
    });
}

ferun::gui::Component* ProduceInfantry::getTargetComponent(const world::SelectionController&) const
{
    world::CityBuildingsPanel* panel = getWorldHUD().getCityBuildingsPanel();
    if (panel == nullptr) {
        return nullptr;
    }
    for (const char* type : infantryGroupTypes) {
        if (world::BuildingGroupListItem* item = panel->findBuildingGroupListItem(type)) {
            return item;
        }
    }
    return nullptr;
}

bool ProduceInfantry::isApplicableToCity(const bw::City& city) const
{
    return hasInfantryGroup(city);
}

} // namespace brennix::gui::tip
