#include "Brennix/World/Action/Player/AddBuilding.h"

#include "Brennix/Constants.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/Type/City/BuildingType.h"

namespace brennix::world::action {

AddBuilding::AddBuilding(const BuildingType& type)
    : Action(type.getWorld()), typeData(std::make_shared<Data>(Data{&type}))
{
    data->executeImmediately = true;
    data->variantName = type.getName();
    data->selectableTarget = true;
    data->baseName = brennix::action::addBuilding;
    updateTypeName();
    data->visible = false;
}

AddBuilding::AddBuilding(const AddBuilding& other) = default;

AddBuilding::~AddBuilding() = default;

void AddBuilding::execute(Tile* targetTile)
{
    FERUN_ASSERT(targetTile);
    Tile& target = *targetTile;
    City& city = *target.getCity();
    World& world = getWorld();
    BuildingManager& manager = buildingManagerOf(world);
    Building& building = *manager.add(std::make_unique<Building>(getBuildingType(), target, city, true));
    city.addBuilding(building);
    manager.getListeners().send(BuildingAddedMessage(building, world));
    markResourcesChanged(getActor().getPlayer());
    Tile* tile = building.getTile();
    FERUN_ASSERT(tile);
    tile->setUpdated();
}

bool AddBuilding::isValid(const Tile* target) const
{
    if (target->getCity() == nullptr) {
        return false;
    }
    // Signed: a tile whose buildings already use more slots than it has takes nothing more.
    const auto free = static_cast<std::int64_t>(target->getBuildingSlots(&getPlayer())) -
                      static_cast<std::int64_t>(target->getUsedBuildingSlots());
    return free >= static_cast<std::int64_t>(getBuildingType().getSlotsRequired());
}

} // namespace brennix::world::action
