#pragma once

#include "Brennix/World/Quest/Objective/Unit/UnitObjective.h"

namespace brennix::world::quest::objective {

// The unit of the token must live while the stage runs: its death makes the player lose. It
// never holds the stage back and is completed with it.
class KeepUnitAlive : public UnitObjective {
public:
    using UnitObjective::UnitObjective;

    bool isRequiringCompletion() const override { return false; }

    // Asserts "unit" (none once the unit died).
    void onMessage(const UnitKilledMessage& message) override;
    using UnitObjective::onMessage;
};

} // namespace brennix::world::quest::objective
