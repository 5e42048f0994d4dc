#pragma once

#include "Brennix/World/AI/Agent.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brennix::world {
class Player;
}

namespace brennix::world::ai {

// An agent that decides per computer player: the players that may act are gathered, then the
// workers take them one at a time, each player on exactly one worker.
class PlayerAgent : public Agent {
public:
    using Agent::Agent;

    void gather() override;
    void process(unsigned thread) override;
    void reset() override;

protected:
    virtual void processPlayer(unsigned thread, Player& player) = 0;
    // The players gathered for this pass, in player-manager order.
    const std::vector<Player*>& getPlayers() const { return players; }

private:
    std::vector<Player*> players;
    std::atomic<std::size_t> next{0};
};

} // namespace brennix::world::ai
