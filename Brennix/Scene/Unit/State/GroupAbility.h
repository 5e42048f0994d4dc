#pragma once

#include "Brennix/Scene/Unit/State/State.h"

namespace brennix::scene::unit::state {

// A heal or repair of another unit: the group's first acting member shows a heal on every member
// of the unit on the order's target tile (asserts "targetTile"); nothing when no unit stands there.
class HealOther : public State {
public:
    using State::State;
    void begin() override;
};

} // namespace brennix::scene::unit::state
