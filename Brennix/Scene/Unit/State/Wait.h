#pragma once

#include "Brennix/Scene/Unit/State/State.h"

namespace brennix::scene::unit::state {

// Holds the member's queue for a fixed time; the action's sounds may still play meanwhile.
class Wait : public State {
public:
    Wait(Unit& unit, const world::action::Action& action, double seconds);

    void begin() override;

    double getSeconds() const { return seconds; }

private:
    double seconds;
};

} // namespace brennix::scene::unit::state
