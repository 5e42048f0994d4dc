#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// A unit arriving through the warp; it rests afterwards.
class WarpIn : public UnitAction {
public:
    explicit WarpIn(World& world);

    void end() override;
};

} // namespace brennix::world::action
