#include "Brennix/World/Effect/AddBuildingEffect.h"

#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

void AddBuildingEffect::deserialize(const Node& node)
{
    TileEffect::deserialize(node);
    getBuildingType();
}

void AddBuildingEffect::deserializeNode(const Node& node)
{
    if (getNodeName(node) == "name") {
        buildingType = &buildingTypeManagerOf(getWorld()).get(getNodeText(node), true);
    } else {
        TileEffect::deserializeNode(node);
    }
}

const BuildingType& AddBuildingEffect::getBuildingType() const
{
    FERUN_ASSERT(buildingType);
    return *buildingType;
}

void AddBuildingEffect::affect(Tile& tile, const ModifierParameters&) const
{
    FERUN_ASSERT(tile.getCity());
    City& city = *tile.getCity();
    World& world = getWorld();
    BuildingManager& manager = buildingManagerOf(world);
    Building& building = *manager.add(std::make_unique<Building>(getBuildingType(), tile, city, true));
    if (isWorldLive(world)) {
        manager.getListeners().send(BuildingAddedMessage(building, world));
    }
    city.addBuilding(building);
    tile.setUpdated();
}

std::string AddBuildingEffect::getDescription(const ModifierParameters&) const
{
    return "<icon texture='GUI/Bullet'/>" + getBuildingType().getLocalizedName();
}

} // namespace brennix::world
