#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// Staying put until told otherwise.
class HoldPosition : public UnitAction {
public:
    explicit HoldPosition(World& world);

    bool isHidden() const override { return true; }
};

} // namespace brennix::world::action
