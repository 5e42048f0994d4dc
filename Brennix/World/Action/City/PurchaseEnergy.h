#pragma once

#include "Brennix/World/Action/City/Tactic.h"

namespace brennix::world::action {

// A tactic that buys energy with influence: worth the energy the strategy wants more than the
// influence it gives up.
class PurchaseEnergy : public Tactic {
public:
    using Tactic::Tactic;

    // The Energy weight less the Influence weight; below 0 it is never chosen.
    double getScore(const Tile* target) const override;
};

} // namespace brennix::world::action
