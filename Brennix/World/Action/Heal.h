#pragma once

#include "Brennix/World/Action/UnitAction.h"

namespace brennix::world::action {

// Resting to recover hitpoints.
class Heal : public UnitAction {
public:
    explicit Heal(World& world);

    void registerWith(Actions& actions) override;
};

} // namespace brennix::world::action
