#pragma once

#include "Brennix/World/Quest/Objective/Unit/UnitObjective.h"

namespace brennix::world::quest::objective {

// The unit must stay the player's: handed to anyone else, the player loses. It never holds its
// stage back and completes with it.
class ControlUnit : public UnitObjective {
public:
    using UnitObjective::UnitObjective;

    bool isRequiringCompletion() const override { return false; }

    void onMessage(const UnitPlayerUpdatedMessage& message) override;
    using UnitListener::onMessage;
};

} // namespace brennix::world::quest::objective
