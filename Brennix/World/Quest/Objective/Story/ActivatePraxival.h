#pragma once

#include "Brennix/World/Quest/Objective/Player/ActivateTactic.h"

namespace brennix::world::quest::objective {

// The player activates a praxival; no other tactic counts.
class ActivatePraxival : public ActivateTactic {
public:
    using ActivateTactic::ActivateTactic;

    void onMessage(const PlayerTacticActivatedMessage& message) override;
    using ActivateTactic::onMessage;
};

} // namespace brennix::world::quest::objective
