#include "Brennix/World/Quest/Objective/City/RaiseLoyalty.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

RaiseLoyalty::RaiseLoyalty(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void RaiseLoyalty::deserializeNode(const Node& node)
{
    if (node.first == "min") {
        data->min = readValue<double>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

std::string RaiseLoyalty::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(), {toText(data->min), isCompleted() ? "1" : "0"});
}

void RaiseLoyalty::processTurn()
{
    for (const City* city : getPlayer().getCities()) {
        const Building* headquarters = city->findHeadquartersBuilding();
        if (headquarters == nullptr || headquarters->getType().getName() != "VowsOfValsennet/Headquarters") {
            continue;
        }
        const resource::Resources& totals = city->getResources();
        if (resource::get<resource::Loyalty>(totals) >= data->min) {
            complete();
            return;
        }
    }
}

} // namespace brennix::world::quest::objective
