#pragma once

#include "Brennix/World/AI/UnitAgent.h"

#include <mutex>
#include <vector>

namespace brennix::world::action {
class Action;
}

namespace brennix::world::ai {

// Spends a level-up of each computer hero that has one: one of its actions that can still rise,
// drawn with weights of 100 x its level-up priority + 1. The rank rises in apply, on the main
// thread, so a hero spends at most one level-up per pass.
class LevelUpAgent : public UnitAgent {
public:
    using UnitAgent::UnitAgent;

    void apply() override;
    void reset() override;
    // Its finish does nothing. It waits for the strategies of the pass like any agent.
    bool finishWaitsForProcessing() const override { return false; }

    // The action a draw with the calling thread's engine picks; null when none can rise or the
    // weights do not add up to more than 0.
    static action::Action* choose(const Unit& unit);

protected:
    void processUnit(Unit& unit) override;
    bool isEligible(const Unit& unit) const override;

private:
    std::vector<action::Action*> chosen;
    std::mutex mutex;
};

} // namespace brennix::world::ai
