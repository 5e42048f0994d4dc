#pragma once

#include "Brennix/World/Quest/Objective/Unit/UnitObjective.h"

namespace brennix::world::quest::objective {

// The unit begins an order of the action "Activate".
class ActivateUnit : public UnitObjective {
public:
    using UnitObjective::UnitObjective;

    void onMessage(const UnitOrderBegunMessage& message) override;
    using UnitListener::onMessage;
};

} // namespace brennix::world::quest::objective
