#pragma once

#include "Brennix/Scene/Player/State/State.h"

namespace brennix::scene::player::state {

// Units or a city sent down from orbit: a drop pod lands on the order's target tile, and when the
// state ends (its time ran out, or a new order cut it short) dust rises where it stood.
class Deploy : public State {
public:
    using State::State;

    // Asserts "targetTile".
    void begin() override;
    void end() override;

    const world::Tile* getTargetTile() const { return targetTile; }

private:
    const world::Tile* targetTile = nullptr;
};

} // namespace brennix::scene::player::state
