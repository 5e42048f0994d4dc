#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// The unit's death as an order: at its end the unit is killed and disappears.
class Die : public UnitAction {
public:
    explicit Die(World& world);

    void registerWith(Actions& actions) override;
    // A death comes from the rules, never from a player's choice: nothing is offered.
    void addOrders(ai::OrderAgent& agent) override;
    void end() override;
};

} // namespace brennix::world::action
