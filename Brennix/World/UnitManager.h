#pragma once

#include "Brennix/World/EntityManager.h"
#include "Brennix/World/Unit.h"

namespace brennix::world {

// The units of every player. Their messages, turn steps and visibility pass join with the units.
class UnitManager : public EntityManager<Unit> {
public:
    explicit UnitManager(World& world) : world(world) {}

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace brennix::world
