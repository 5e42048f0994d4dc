#include "Ferun/Core/StateMachine.h"

#include <algorithm>
#include <utility>

namespace ferun::core {

void StateMachine::addState(std::unique_ptr<State> state)
{
    State* queued = state.get();
    queue.push_back(std::move(state));
    if (queued) {
        queued->onQueued();
    }
}

void StateMachine::update(double timeStep)
{
    double remaining = timeStep;
    for (;;) {
        // A state of duration 0 lasts only until another state is queued.
        while (!queue.empty() && (!currentState || duration == 0.0)) {
            std::unique_ptr<State> next = std::move(queue.front());
            queue.pop_front();
            if (currentState) {
                currentState->end();
            }
            currentState = std::move(next);
            duration = 0.0;
            elapsed = 0.0;
            if (currentState) {
                currentState->begin();
            }
        }
        if (!currentState) {
            return; // out of states: the rest of the step is dropped
        }
        double share = remaining;
        if (duration > 0.0) {
            const double left = std::max(duration - elapsed, 0.0);
            if (left <= remaining) {
                // Runs out within this step. Elapsed is set to the duration itself rather than
                // summed, so rounding cannot leave the state a hair short of its end.
                share = left;
                elapsed = duration;
            } else {
                elapsed += share;
            }
        } else {
            elapsed += share;
        }
        remaining -= share;
        currentState->update(share);
        // The state's update may have changed its duration.
        if (duration <= 0.0 || elapsed < duration) {
            return;
        }
        currentState->end();
        currentState.reset();
        duration = 0.0;
        elapsed = 0.0;
    }
}

} // namespace ferun::core
