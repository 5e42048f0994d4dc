#pragma once

#include "Brennix/World/Action/UnitAction.h"

namespace brennix::world::action {

// Taking over an adjacent capturable unit.
class Capture : public UnitAction {
public:
    explicit Capture(World& world);

    void registerWith(Actions& actions) override;
};

} // namespace brennix::world::action
