#include "Brennix/World/AI/StrategyAgent.h"

#include "Brennix/World/Player.h"

namespace brennix::world::ai {

void StrategyAgent::processPlayer(unsigned, Player& player) { player.getStrategy().update(); }

} // namespace brennix::world::ai
