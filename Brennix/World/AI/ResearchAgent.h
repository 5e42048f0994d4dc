#pragma once

#include "Brennix/World/AI/PlayerAgent.h"

#include <mutex>
#include <utility>
#include <vector>

namespace brennix::world {
class Technology;
}

namespace brennix::world::ai {

// Chooses the next research of a computer player whose queue is empty: among the technologies
// of the tiers up to the unlocked one that the player may research, the best strategy score
// with a random factor of 0.8 to 1.2, lower tiers 10 % less. The choice is queued in apply, on
// the main thread, since queueing announces the player's resources.
class ResearchAgent : public PlayerAgent {
public:
    using PlayerAgent::PlayerAgent;

    void apply() override;
    void reset() override;
    // It reads the world and the players' strategies, never an earlier agent's decisions, and its
    // finish does nothing.
    bool waitsForEarlierAgent() const override { return false; }
    bool finishWaitsForProcessing() const override { return false; }

    // The technology the player would research next, drawing with the calling thread's
    // random engine; null when it researches already, has no city or finds nothing.
    static Technology* choose(const Player& player);

protected:
    void processPlayer(unsigned thread, Player& player) override;

private:
    std::vector<std::pair<Player*, Technology*>> choices;
    std::mutex mutex;
};

} // namespace brennix::world::ai
