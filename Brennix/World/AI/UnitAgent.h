#pragma once

#include "Brennix/World/AI/Agent.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brennix::world {
class Unit;
}

namespace brennix::world::ai {

// An agent that decides per unit of the computer players that may act, shared out to the
// workers one unit at a time.
class UnitAgent : public Agent {
public:
    using Agent::Agent;

    // Asserts "player" for a unit without one.
    void gather() override;
    void process(unsigned thread) override;
    void reset() override;

protected:
    virtual void processUnit(Unit& unit) = 0;
    virtual bool isEligible(const Unit& unit) const = 0;

private:
    std::vector<Unit*> units;
    std::atomic<std::size_t> next{0};
};

} // namespace brennix::world::ai
