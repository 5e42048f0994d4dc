#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// Appearing on the map: the first order of a new unit.
class Appear : public UnitAction {
public:
    explicit Appear(World& world);

    void registerWith(Actions& actions) override;
    // The tile's entry effects, then "Idle".
    void end() override;
};

} // namespace brennix::world::action
