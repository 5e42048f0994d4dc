#include "Brennix/GUI/Tip/ConstructInfantryBuilding.h"

#include "Brennix/GUI/World/ActionButton.h"
#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Faction/Faction.h"

#include <utility>

namespace bw = brennix::world;

namespace brennix::gui::tip {

namespace {

// The building each faction starts its army with, as the action that constructs it.
constexpr std::pair<const char*, const char*> infantryBuildingActions[] = {
    {"Brannockhelder", "ConstructBuilding/Brannockhelder/Infantry"},
    {"EclipseHalvorenites", "ConstructBuilding/EclipseHalvorenites/Cult"},
    {"Oravi", "ConstructBuilding/Oravi/Infantry"},
    {"Ossurns", "ConstructBuilding/Ossurns/Infantry"},
    {"Zubs", "ConstructBuilding/Zubs/Infantry"},
    {"Halvorenites", "ConstructBuilding/Halvorenites/Infantry"},
    {"Qir", "ConstructBuilding/Qir/Infantry"},
    {"Morvrins", "ConstructBuilding/Morvrins/Infantry"},
};

} // namespace

std::string ConstructInfantryBuilding::getActionName() const
{
    const bw::City* city = getSelectionController().getSelectedCity();
    if (city == nullptr || city->getPlayer().findFaction() == nullptr) {
        return {};
    }
    const std::string& faction = city->getPlayer().findFaction()->getName();
    for (const auto& [name, action] : infantryBuildingActions) {
        if (faction == name) {
            return action;
        }
    }
    return {};
}

ferun::gui::Component* ConstructInfantryBuilding::getTargetComponent(const world::SelectionController&) const
{
    return findCityBuildingsButton(getActionName());
}

bool ConstructInfantryBuilding::isApplicableToCity(const bw::City& city) const
{
    return city.getBuildingSlotsRemaining() != 0;
}

} // namespace brennix::gui::tip
