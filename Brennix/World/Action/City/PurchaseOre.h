#pragma once

#include "Brennix/World/Action/City/Tactic.h"

namespace brennix::world::action {

// A tactic that buys ore with influence: worth the ore the strategy wants more than the
// influence it gives up.
class PurchaseOre : public Tactic {
public:
    using Tactic::Tactic;

    // The Ore weight less the Influence weight; below 0 it is never chosen.
    double getScore(const Tile* target) const override;
};

} // namespace brennix::world::action
