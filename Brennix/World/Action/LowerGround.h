#pragma once

#include "Brennix/World/Action/Action.h"

namespace brennix::world::action {

// The map tool that lowers a tile by one level.
class LowerGround : public Action {
public:
    explicit LowerGround(World& world);
};

} // namespace brennix::world::action
