#include "Brennix/World/City/CityManager.h"

namespace brennix::world {

CityManager::~CityManager() = default;

void CityManager::announceRemoval(City& entity)
{
    getListeners().send(CityRemovedMessage(entity, world));
}

void CityManager::processTurn(const Player& player)
{
    // A copy of the slots: a city founded during the step waits for its player's next turn.
    for (City* city : getEntities()) {
        if (city != nullptr && &city->getPlayer() == &player) {
            city->processTurn();
        }
    }
}

} // namespace brennix::world
