#include "Brennix/World/City/BuildingManager.h"

namespace brennix::world {

BuildingManager::~BuildingManager() = default;

void BuildingManager::announceRemoval(Building& entity)
{
    getListeners().send(BuildingRemovedMessage(entity, world));
}

void BuildingManager::processTurn()
{
    forEach([](Building& building) { building.getPlayer(); });
}

} // namespace brennix::world
