#pragma once

#include "Brennix/Scene/Unit/State/State.h"

namespace brennix::scene::unit::state {

// Sinks the member into the ground in one second and hides it; its dying phase ends there.
class Disappear : public State {
public:
    using State::State;

    void begin() override;
    void end() override;
    void update(double timeStep) override;

private:
    ferun::core::Vector from;
    ferun::core::Vector to;
};

} // namespace brennix::scene::unit::state
