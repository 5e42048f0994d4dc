#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// Enduring: the order of units that may not act.
class Endure : public UnitAction {
public:
    explicit Endure(World& world);
};

} // namespace brennix::world::action
