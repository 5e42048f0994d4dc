#pragma once

#include "Brennix/World/AI/Agent.h"

#include <vector>

namespace brennix::world::action {
class Action;
}

namespace brennix::world::ai {

// Gives the computer players' actors their orders: every usable action offers its candidate
// targets, every candidate is scored by its action, and each actor takes its best one.
class OrderAgent : public Agent {
public:
    struct Candidate {
        double score = 0.0;
        action::Action* action = nullptr;
        // The action's target as it offered it (a tile, or null for actions without one).
        const void* target = nullptr;
    };

    using Agent::Agent;

    // Called by the actions while the agent gathers; not locked, only one worker gathers.
    void addOrder(action::Action* action, const void* target);

    void process(unsigned thread) override;
    void reset() override;

    const std::vector<Candidate>& getCandidates() const { return candidates; }

private:
    std::vector<Candidate> candidates;
};

} // namespace brennix::world::ai
