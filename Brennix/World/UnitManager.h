#pragma once

#include "Brennix/World/EntityManager.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitListener.h"
#include "Ferun/Core/Listenable.h"

namespace brennix::world {

// The units of every player. Their turn steps and visibility pass join with the units.
class UnitManager : public EntityManager<Unit>, public ferun::core::Listenable<UnitListener> {
public:
    explicit UnitManager(World& world) : world(world) {}
    // Listeners go first: the entities' destruction announces nothing.
    ~UnitManager() override;

    World& getWorld() const { return world; }

protected:
    void announceRemoval(Unit& entity) override;

private:
    World& world;
};

} // namespace brennix::world
