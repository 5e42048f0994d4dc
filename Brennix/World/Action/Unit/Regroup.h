#pragma once

#include "Brennix/World/Action/Unit/UnitAction.h"

namespace brennix::world::action {

// Getting back into formation; units give themselves this order by name.
class Regroup : public UnitAction {
public:
    explicit Regroup(World& world);
};

} // namespace brennix::world::action
