#pragma once

#include "Brennix/World/Quest/Objective/Unit/UnitObjective.h"

namespace brennix::world::quest::objective {

// The unit stands on the tile of the player's first city.
class MoveUnitIntoCity : public UnitObjective {
public:
    using UnitObjective::UnitObjective;

    void onMessage(const UnitUpdatedMessage& message) override;
    using UnitListener::onMessage;
};

} // namespace brennix::world::quest::objective
