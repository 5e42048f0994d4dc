#pragma once

#include "Brennix/World/Quest/Objective/Player/ProduceResourcesPerTurn.h"

namespace brennix::world::quest::objective {

// The largest loyalty from utopia among the player's cities; the lowest double without a city.
class ProduceLoyaltyFromUtopiaPerTurn : public ProduceResourcesPerTurn {
public:
    using ProduceResourcesPerTurn::ProduceResourcesPerTurn;

    double getResourcesPerTurn() const override;
};

} // namespace brennix::world::quest::objective
