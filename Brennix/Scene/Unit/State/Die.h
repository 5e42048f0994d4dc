#pragma once

#include "Brennix/Scene/Unit/State/State.h"

namespace brennix::scene::unit::state {

// Plays the death animation, holding its last frame a second longer, and stops the weapons.
class Die : public State {
public:
    using State::State;

    // Asserts "data->model" for a die action without model.
    void begin() override;
};

} // namespace brennix::scene::unit::state
