#pragma once

#include "Brennix/World/Quest/Objective/Player/ActivateTactic.h"

namespace brennix::world::quest::objective {

// The player raises a canticle, or begins an order of the litany that stands in for one; no
// other tactic counts.
class ActivateCanticle : public ActivateTactic {
public:
    using ActivateTactic::ActivateTactic;

    void onMessage(const PlayerTacticActivatedMessage& message) override;
    void onMessage(const PlayerOrderBegunMessage& message) override;
    using ActivateTactic::onMessage;
};

} // namespace brennix::world::quest::objective
