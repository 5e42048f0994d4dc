#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// An order whose whole effect is its type's: costs, cooldown, conditions and modifiers.
class Activate : public UnitAction {
public:
    explicit Activate(World& world);
};

} // namespace brennix::world::action
