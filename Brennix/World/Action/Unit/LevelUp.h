#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// The way into choosing which of the unit's actions rises a rank. It costs nothing; the ranks
// themselves are paid with the unit's level-ups when they are raised.
class LevelUp : public UnitAction {
public:
    explicit LevelUp(World& world);

    // While the unit has a level-up left to spend, and only then.
    bool isUsable() const override;
    // A mode of the unit's panel, never an order.
    bool refusesQueue() const override { return true; }
};

} // namespace brennix::world::action
