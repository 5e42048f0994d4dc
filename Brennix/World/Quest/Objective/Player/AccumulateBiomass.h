#pragma once

#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Quest/Objective/Player/AccumulateResources.h"

namespace brennix::world::quest::objective {

// The player's biomass, turn by turn.
class AccumulateBiomass : public AccumulateResources, public PlayerListener {
public:
    using AccumulateResources::AccumulateResources;

    void addToListeners() override;
    void removeFromListeners() override;
    double getAmountPerTurn() const override;
};

} // namespace brennix::world::quest::objective
