#pragma once

#include "Brennix/World/Unit/ResourceBlocks.h"

namespace brennix::world {
class Unit;
}

namespace brennix::world::resource {

// What one unit yields per turn (its yield attributes less its upkeep): the Units block, and the
// totals, which equal it. Filled by update on a worker of the world's first resource pool.
class UnitResources : public Resources, public ResourcesFromUnits {
public:
    explicit UnitResources(Unit& unit) : unit(unit) {}
    UnitResources(const UnitResources&) = delete;
    UnitResources& operator=(const UnitResources&) = delete;

    void update();

private:
    Unit& unit;
};

} // namespace brennix::world::resource
