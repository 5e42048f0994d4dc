#pragma once

#include "Brennix/World/Type/Action.h"

namespace brennix::world::action {

// Resting until the player wakes the actor; producing buildings can sleep.
class Sleep : public Action {
public:
    explicit Sleep(World& world);

    bool isHidden() const override { return true; }
};

} // namespace brennix::world::action
