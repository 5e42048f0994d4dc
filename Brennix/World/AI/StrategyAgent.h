#pragma once

#include "Brennix/World/AI/PlayerAgent.h"

namespace brennix::world::ai {

// Refreshes each computer player's strategy first in every pass, so that the agents after it
// score with this pass's weights and tile records. Each player's update writes only that
// player's strategy, its cities' strategies and its buildings' enabled flags.
class StrategyAgent : public PlayerAgent {
public:
    using PlayerAgent::PlayerAgent;

protected:
    void processPlayer(unsigned thread, Player& player) override;
};

} // namespace brennix::world::ai
