#pragma once

#include "Brennix/World/Quest/Objective/Unit/UnitObjective.h"

namespace brennix::world::quest::objective {

// The unit passes from another player to the player.
class CaptureUnit : public UnitObjective {
public:
    using UnitObjective::UnitObjective;

    void onMessage(const UnitPlayerUpdatedMessage& message) override;
    using UnitListener::onMessage;
};

} // namespace brennix::world::quest::objective
