#pragma once

#include "Brennix/World/Quest/Objective/Player/ProduceResourcesPerTurn.h"

namespace brennix::world::quest::objective {

// The player's requisitions per turn.
class ProduceRequisitionsPerTurn : public ProduceResourcesPerTurn {
public:
    using ProduceResourcesPerTurn::ProduceResourcesPerTurn;

    double getResourcesPerTurn() const override;
};

} // namespace brennix::world::quest::objective
