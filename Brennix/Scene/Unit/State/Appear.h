#pragma once

#include "Brennix/Scene/Unit/State/State.h"

namespace brennix::scene::unit::state {

// Raises a hidden member out of the ground at its formation slot in one second.
class Appear : public State {
public:
    using State::State;

    void begin() override;
    void update(double timeStep) override;

private:
    ferun::core::Vector from;
    ferun::core::Vector to;
};

} // namespace brennix::scene::unit::state
