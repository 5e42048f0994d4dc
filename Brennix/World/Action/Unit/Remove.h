#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// Leaving the world: the unit's very last order.
class Remove : public UnitAction {
public:
    explicit Remove(World& world);

    // Every order goes; the unit manager removes the unit in its next update.
    void begin() override;
};

} // namespace brennix::world::action
