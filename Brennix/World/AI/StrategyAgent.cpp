#include "Brennix/World/AI/StrategyAgent.h"

#include "Brennix/World/Player.h"

namespace brennix::world::ai {

void StrategyAgent::gather()
{
    PlayerAgent::gather();
    for (Player* player : getPlayers()) {
        player->getStrategy().updateCityStrategies();
    }
}

void StrategyAgent::processPlayer(unsigned, Player& player) { player.getStrategy().updateAfterCities(); }

} // namespace brennix::world::ai
