#pragma once

namespace ferun::core {

// One step of a StateMachine. A timed state sets the machine's duration in begin; a state
// keeps whatever reference to its machine or owner it needs.
class State {
public:
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    virtual ~State() = default;

    // The state becomes current; the machine's duration and elapsed time are 0.
    virtual void begin() = 0;
    // The machine ends the state (its time ran out, or a queued state replaces it), right
    // before destroying it. Not called when the machine itself is destroyed.
    virtual void end() {}
    // Called once when the state enters a machine's queue.
    virtual void onQueued() {}
    // The part of the machine's time step that falls to this state.
    virtual void update(double timeStep) { static_cast<void>(timeStep); }
};

} // namespace ferun::core
