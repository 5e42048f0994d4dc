#pragma once

#include "Brennix/World/Type/Action.h"

namespace brennix::world::action {

// Doing nothing: every actor type has one. Named "Idle" and never offered to the player.
class Idle : public Action {
public:
    explicit Idle(World& world);

    void registerWith(Actions& actions) override;
    bool isIdle() const override { return true; }
};

} // namespace brennix::world::action
