#include "Brennix/World/Quest/Objective/City/ConstructBuilding.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ConstructBuilding::ConstructBuilding(Stage& stage) : CountingObjective(stage), data(std::make_shared<Data>()) {}

void ConstructBuilding::deserializeNode(const Node& node)
{
    if (node.first == "buildingType") {
        data->buildingType = &getWorld().getBuildingTypeManager().get(node.second.data(), true);
    } else if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

void ConstructBuilding::addToListeners() { getWorld().getBuildingManager().getListeners().add(*this); }

void ConstructBuilding::removeFromListeners() { getWorld().getBuildingManager().getListeners().remove(*this); }

std::string ConstructBuilding::getDescription() const
{
    return describeProgress(getOwnDescriptionKey(),
                            {data->buildingType != nullptr ? data->buildingType->getLocalizedName() : std::string()});
}

void ConstructBuilding::start()
{
    Objective::start();
    for (const Building* building : getWorld().getBuildingManager().getEntities()) {
        if (isCompleted()) {
            return;
        }
        if (building != nullptr && building->isConstructed() && matches(*building)) {
            count(*building);
        }
    }
}

void ConstructBuilding::onMessage(const BuildingConstructedMessage& message)
{
    if (const Building* building = message.findEntity(); building != nullptr && matches(*building)) {
        count(*building);
    }
}

bool ConstructBuilding::matches(const Building& building) const
{
    return data->buildingType != nullptr && building.findPlayer() == &getPlayer() &&
           building.findType() == data->buildingType;
}

void ConstructBuilding::count(const Building&) { countOne(); }

} // namespace brennix::world::quest::objective
