#include "Brennix/GUI/Tip/ConstructResourceBuilding.h"

#include "Brennix/GUI/Tip/ProduceInfantry.h"
#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Faction/Faction.h"

#include <utility>

namespace bw = brennix::world;

namespace brennix::gui::tip {

namespace {

// The building each faction starts its economy with, as the action that constructs it.
constexpr std::pair<const char*, const char*> resourceBuildingActions[] = {
    {"Brannockhelder", "ConstructBuilding/Brannockhelder/Ore"},
    {"EclipseHalvorenites", "ConstructBuilding/EclipseHalvorenites/Ore"},
    {"Oravi", "ConstructBuilding/Oravi/Ore"},
    {"Ossurns", "ConstructBuilding/Ossurns/Energy"},
    {"Zubs", "ConstructBuilding/Zubs/Ore"},
    {"Halvorenites", "ConstructBuilding/Halvorenites/Requisitions"},
    {"Qir", "ConstructBuilding/Qir/Ore"},
    {"Morvrins", "ConstructBuilding/Morvrins/Biomass"},
};

} // namespace

std::string ConstructResourceBuilding::getActionName() const
{
    const bw::City* city = getSelectionController().getSelectedCity();
    if (city == nullptr || city->getPlayer().findFaction() == nullptr) {
        return {};
    }
    const std::string& faction = city->getPlayer().findFaction()->getName();
    for (const auto& [name, action] : resourceBuildingActions) {
        if (faction == name) {
            return action;
        }
    }
    return {};
}

ferun::gui::Component* ConstructResourceBuilding::getTargetComponent(const world::SelectionController&) const
{
    return findCityBuildingsButton(getActionName());
}

bool ConstructResourceBuilding::isApplicableToCity(const bw::City& city) const
{
    return city.getBuildingSlotsRemaining() != 0 && city.getBuildingGroups().size() >= 3 &&
           ProduceInfantry::hasInfantryGroup(city);
}

} // namespace brennix::gui::tip
