#pragma once

#include "Brennix/World/Action/City/Tactic.h"

namespace brennix::world::action {

// A tactic that buys research with influence: worth the research the strategy wants more than the
// influence it gives up.
class PurchaseResearch : public Tactic {
public:
    using Tactic::Tactic;

    // The Research weight less the Influence weight; below 0 it is never chosen.
    double getScore(const Tile* target) const override;
};

} // namespace brennix::world::action
