#include "Brennix/World/Condition/CityConditions.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void CityConditions::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "match") {
        setMatch(getNodeText(node));
    } else if (key == "building") {
        addNew<BuildingCondition>(node);
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

bool CityConditions::matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const
{
    // A building stands on a tile of its city.
    const Tile* tile = parameters.building->getTile();
    const City* city = tile != nullptr ? tile->getCity() : nullptr;
    FERUN_ASSERT(city);
    return matchesCity(CityConditionParameters(city), askingPlayer);
}

// Units join cities with the economy; until then a unit belongs to none.
bool CityConditions::matchesUnit(const UnitConditionParameters&, const Player*) const { return false; }

void CityConditions::BuildingCondition::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    if (key == "name") {
        buildingType = &buildingTypeManagerOf(getWorld()).get(getNodeText(node), true);
    } else {
        FERUN_THROW("Invalid condition \"" + key + "\".");
    }
}

const BuildingType& CityConditions::BuildingCondition::getBuildingType() const
{
    FERUN_ASSERT(buildingType);
    return *buildingType;
}

// The buildings of a city and their types come with the economy.
bool CityConditions::BuildingCondition::matchesCity(const CityConditionParameters&, const Player*) const
{
    getBuildingType();
    return false;
}

} // namespace brennix::world
