#pragma once

#include "Brennix/Scene/Unit/State/State.h"

namespace brennix::scene::unit::state {

// Stars falling onto the target tile, seen by every member.
class SkyOfFallingStars : public State {
public:
    using State::State;
    // Asserts "targetTile".
    void begin() override;
};

// Lava smoke rising from the target tile, raised once for the whole group.
class SeismicAssault : public State {
public:
    using State::State;
    void begin() override;
};

} // namespace brennix::scene::unit::state
