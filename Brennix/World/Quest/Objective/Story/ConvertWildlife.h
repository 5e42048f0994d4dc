#pragma once

#include "Brennix/World/Quest/Objective/Player/ExecutePlayerOrder.h"

namespace brennix::world::quest::objective {

// A player order counted as ExecutePlayerOrder counts it, with one neutral wildlife unit placed
// near the player's cities at the start for the order to work on.
class ConvertWildlife : public ExecutePlayerOrder {
public:
    using ExecutePlayerOrder::ExecutePlayerOrder;

    // Listens, then places the unit about six steps from the nearest city (asserts "tile" when
    // there is no free place).
    void start() override;
};

} // namespace brennix::world::quest::objective
