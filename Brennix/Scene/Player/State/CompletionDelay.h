#pragma once

#include "Brennix/Scene/Player/State/State.h"

namespace brennix::scene::player::state {

// The pause of one second that ends the visuals of every order a player begins.
class CompletionDelay : public State {
public:
    using State::State;

    void begin() override;
};

} // namespace brennix::scene::player::state
