#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// Not firing back: a passive switch the player turns on.
class HoldFire : public UnitAction {
public:
    explicit HoldFire(World& world);
};

} // namespace brennix::world::action
