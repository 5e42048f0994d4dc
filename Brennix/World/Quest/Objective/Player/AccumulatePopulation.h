#pragma once

#include "Brennix/World/Quest/Objective/Player/AccumulateResources.h"

namespace brennix::world::quest::objective {

// The total population of the player's cities; it only moves with "checkTotal".
class AccumulatePopulation : public AccumulateResources {
public:
    using AccumulateResources::AccumulateResources;

    double getTotalAmount() const override;
};

} // namespace brennix::world::quest::objective
