#pragma once

#include "Brennix/World/Action/UnitAction.h"

namespace brennix::world::action {

// Leaving the world: the unit's very last order.
class Remove : public UnitAction {
public:
    explicit Remove(World& world);
};

} // namespace brennix::world::action
