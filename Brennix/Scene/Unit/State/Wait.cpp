#include "Brennix/Scene/Unit/State/Wait.h"

#include "Brennix/Scene/Unit/State/StateMachine.h"

namespace brennix::scene::unit::state {

Wait::Wait(Unit& unit, const world::action::Action& action, double seconds) : State(unit, action), seconds(seconds) {}

void Wait::begin()
{
    getStateMachine().setDuration(seconds);
}

} // namespace brennix::scene::unit::state
