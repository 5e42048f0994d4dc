#pragma once

#include "Brennix/World/Action/UnitAction.h"

namespace brennix::world::action {

// Resting to recover hitpoints.
class Heal : public UnitAction {
public:
    explicit Heal(World& world);

    bool isHidden() const override { return true; }

    void registerWith(Actions& actions) override;
};

} // namespace brennix::world::action
