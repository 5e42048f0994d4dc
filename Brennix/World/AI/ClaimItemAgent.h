#pragma once

#include "Brennix/World/AI/PlayerAgent.h"

#include <mutex>
#include <utility>
#include <vector>

namespace brennix::world {
class Item;
class Unit;
} // namespace brennix::world

namespace brennix::world::ai {

// Hands a computer player's unclaimed items to its heroes, each to a hero drawn at random among
// those with a free item slot. The pairs are given in apply, on the main thread, where each
// hero's free slot is tested again.
class ClaimItemAgent : public PlayerAgent {
public:
    using PlayerAgent::PlayerAgent;

    void apply() override;
    void reset() override;
    // It reads the world and the players' strategies, never an earlier agent's decisions, and its
    // finish does nothing.
    bool waitsForEarlierAgent() const override { return false; }
    bool finishWaitsForProcessing() const override { return false; }

protected:
    void processPlayer(unsigned thread, Player& player) override;

private:
    std::vector<std::pair<Unit*, Item*>> pending;
    std::mutex mutex;
};

} // namespace brennix::world::ai
