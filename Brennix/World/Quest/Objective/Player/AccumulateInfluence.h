#pragma once

#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Quest/Objective/Player/AccumulateResources.h"

namespace brennix::world::quest::objective {

// The player's influence, turn by turn, and what its units win in fights at once.
class AccumulateInfluence : public AccumulateResources, public PlayerListener {
public:
    using AccumulateResources::AccumulateResources;

    void addToListeners() override;
    void removeFromListeners() override;
    double getAmountPerTurn() const override;

    using PlayerListener::onMessage;
    // Only the objective's own player's gains count.
    void onMessage(const PlayerGainedInfluenceFromCombatMessage& message) override;
};

} // namespace brennix::world::quest::objective
