#include "Brennix/World/City/BuildingGroupManager.h"

namespace brennix::world {

BuildingGroupManager::~BuildingGroupManager() = default;

void BuildingGroupManager::update(double) { clearRemovals(); }

void BuildingGroupManager::processTurn(const Player& player)
{
    for (BuildingGroup* group : getEntities()) {
        if (group != nullptr && &group->getPlayer() == &player) {
            group->processTurn();
        }
    }
}

} // namespace brennix::world
