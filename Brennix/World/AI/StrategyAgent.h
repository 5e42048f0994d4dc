#pragma once

#include "Brennix/World/AI/PlayerAgent.h"

namespace brennix::world::ai {

// Refreshes each computer player's strategy first in every pass, so that the agents after it
// score with this pass's weights and tile records. The cities' strategies, which switch
// buildings on and off, are updated for every player while gathering, one player after another;
// the rest of each player's update then runs on the workers over settled buildings, so no
// update sees another half done and the outcome never depends on which worker runs first.
class StrategyAgent : public PlayerAgent {
public:
    using PlayerAgent::PlayerAgent;

    void gather() override;

protected:
    void processPlayer(unsigned thread, Player& player) override;
};

} // namespace brennix::world::ai
