#pragma once

#include "Brennix/World/Quest/Objective/Player/AccumulateResources.h"

namespace brennix::world::quest::objective {

// The player's research, turn by turn.
class AccumulateResearch : public AccumulateResources {
public:
    using AccumulateResources::AccumulateResources;

    double getAmountPerTurn() const override;
};

} // namespace brennix::world::quest::objective
