#pragma once

#include "Brennix/World/Action/Action.h"

namespace brennix::world::action {

// The map tool that raises a tile by one level.
class RaiseGround : public Action {
public:
    explicit RaiseGround(World& world);
};

} // namespace brennix::world::action
