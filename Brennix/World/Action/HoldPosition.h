#pragma once

#include "Brennix/World/Action/UnitAction.h"

namespace brennix::world::action {

// Staying put until told otherwise.
class HoldPosition : public UnitAction {
public:
    explicit HoldPosition(World& world);
};

} // namespace brennix::world::action
