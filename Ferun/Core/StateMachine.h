#pragma once

#include "Ferun/Core/State.h"

#include <deque>
#include <memory>

namespace ferun::core {

// Runs queued states one after the other. A state lasts its duration (above 0), until another
// state is queued (exactly 0), or until the owner removes it (below 0). One update can finish
// several timed states and start the next with the time left over.
class StateMachine {
public:
    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    // Destroys the queued states, then the current one; neither begin nor end is called.
    virtual ~StateMachine() = default;

    virtual void update(double timeStep);

    // Appends the state to the queue; it begins at a later update, never here.
    void addState(std::unique_ptr<State> state);

    // For states: the current state's duration is set in its begin, and may be changed later.
    void setDuration(double newDuration) { duration = newDuration; }
    double getDuration() const { return duration; }
    double getElapsedTime() const { return elapsed; }
    State* getCurrentState() const { return currentState.get(); }
    bool isIdle() const { return !currentState && queue.empty(); }

protected:
    std::unique_ptr<State> currentState;
    double duration = 0.0;
    double elapsed = 0.0;
    // A derived machine may clear it to cut a sequence short; the states are destroyed
    // without any call on them.
    std::deque<std::unique_ptr<State>> queue;
};

} // namespace ferun::core
