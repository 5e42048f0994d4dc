#pragma once

#include "Brennix/World/Action/City/Tactic.h"

namespace brennix::world::action {

// A tactic whose rank follows the player's units that its unit list would reach: one unit is
// rank 0, each further one a rank more, up to the highest; no such unit leaves it without a
// target. With a scaled influence cost it costs once per rank step.
class Prayer : public Tactic {
public:
    using Tactic::Tactic;

    // The qualifying units less one, at most rankMax; -1 without any.
    std::int32_t getRank() const override;
    bool hasValidTarget() const override { return getRank() >= 0; }
    // Only the required upgrade; a rank of -1 does not lock a prayer.
    bool isUnlocked() const override;
    double getInfluenceCost(const ModifierParameters& parameters) const override;
};

} // namespace brennix::world::action
