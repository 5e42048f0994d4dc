#include "Brennix/Scene/Player/State/CompletionDelay.h"

#include "Brennix/Scene/Player/State/StateMachine.h"

namespace brennix::scene::player::state {

void CompletionDelay::begin()
{
    getStateMachine().setDuration(1.0);
}

} // namespace brennix::scene::player::state
