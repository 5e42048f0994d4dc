#pragma once

#include "Brennix/World/Quest/Objective/Unit/UnitObjective.h"

namespace brennix::world::quest::objective {

// The unit leaves the world, for whatever reason.
class KillUnitWithToken : public UnitObjective {
public:
    using UnitObjective::UnitObjective;

    void onMessage(const UnitRemovedMessage& message) override;
    using UnitListener::onMessage;
};

} // namespace brennix::world::quest::objective
