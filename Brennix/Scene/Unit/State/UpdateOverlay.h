#pragma once

#include "Brennix/Scene/Unit/State/State.h"

namespace brennix::scene::unit::state {

// Asks the member's group to have the unit's overlay refreshed once the action's visible part is
// over, then holds the queue for the wait. Shows and sounds nothing.
class UpdateOverlay : public State {
public:
    UpdateOverlay(Unit& unit, const world::action::Action& action, double wait);

    // Asserts "group".
    void begin() override;
    void update(double timeStep) override { static_cast<void>(timeStep); }

    double getWait() const { return wait; }

private:
    double wait;
};

} // namespace brennix::scene::unit::state
