#pragma once

#include "Brennix/World/Action/UnitAction.h"

namespace brennix::world::action {

// The player dismissing a unit.
class Disband : public UnitAction {
public:
    explicit Disband(World& world);
};

} // namespace brennix::world::action
