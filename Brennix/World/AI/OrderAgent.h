#pragma once

#include "Brennix/World/AI/Agent.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace brennix::world {
class Actor;
class Tile;
namespace action {
class Action;
}
} // namespace brennix::world

namespace brennix::world::ai {

// Gives the computer players' actors their orders: every usable action offers its candidate
// targets, every candidate is scored by its action on the workers, and each actor takes its best
// one on the main thread.
//
// The choice repeats: a candidate's score and its small random factor are drawn from an engine
// seeded by the game's seed, the pass and the candidate's place in the gathered list, never by the
// worker that happens to take it; equal scores keep the order in which they were gathered.
class OrderAgent : public Agent {
public:
    struct Candidate {
        double score = 0.0;
        action::Action* action = nullptr;
        // The action's target as it offered it (null for actions without one).
        const Tile* target = nullptr;
    };

    using Agent::Agent;

    // Called by the actions while the agent gathers; not locked, only one worker gathers.
    void addOrder(action::Action* action, const Tile* target);

    // Worker 0: the units, then the cities and their idle building groups, then the players of
    // every computer player that may act offer their usable actions.
    void gather() override;
    // Every worker: takes the candidates one at a time and scores them.
    void process(unsigned thread) override;
    // Worker 0: best first.
    void finish(unsigned thread) override;
    // Main thread: each actor's queue is replaced by its best candidate that beats its score so
    // far, when it can afford it.
    void apply() override;
    void reset() override;

    const std::vector<Candidate>& getCandidates() const { return candidates; }

    // An action is offered only when it is switched on, neither exhausted nor at its limit, and
    // unlocked.
    static bool isOffered(const action::Action& action);

private:
    // The actor's actions that pass the tests, each offering its targets.
    void offer(Actor& actor);

    std::vector<Candidate> candidates;
    // The root of the pass's per-candidate seeds.
    std::uint64_t passSeed = 0;
    std::size_t next = 0;
    std::mutex mutex;
};

} // namespace brennix::world::ai
