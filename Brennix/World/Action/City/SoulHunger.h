#pragma once

#include "Brennix/World/Action/City/Tactic.h"

namespace brennix::world::action {

// A tactic the computer player uses while it hardly wants influence.
class SoulHunger : public Tactic {
public:
    using Tactic::Tactic;

    // 1 while the Influence weight is at most 0.25, else 0.
    double getScore(const Tile* target) const override;
};

} // namespace brennix::world::action
