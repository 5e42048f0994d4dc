#pragma once

#include "Brennix/Scene/Unit/State/State.h"

namespace brennix::scene::unit::state {

// Fills the time between actions: the unit model's idle animations at random intervals. With a
// wait of 0 it runs until another state is queued and the member counts as finished at once.
class Idle : public State {
public:
    Idle(Unit& unit, const world::action::Action& action, double wait);

    void begin() override;
    void update(double timeStep) override;

    double getWait() const { return wait; }

private:
    double wait;
    double timer;
};

} // namespace brennix::scene::unit::state
