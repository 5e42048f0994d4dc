#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// Firing at enemies that move into range; the unit type sets its costs and flags.
class Overwatch : public UnitAction {
public:
    explicit Overwatch(World& world);

    void registerWith(Actions& actions) override;
};

} // namespace brennix::world::action
