#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// A unit leaving through the warp: it is removed afterwards.
class WarpOut : public UnitAction {
public:
    explicit WarpOut(World& world);

    void end() override;
};

} // namespace brennix::world::action
