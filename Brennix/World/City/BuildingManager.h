#pragma once

#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/Entity/EntityManager.h"
#include "Ferun/Core/Listenable.h"

namespace brennix::world {

class Player;

// The buildings of every city. Buildings have no turn of their own (their groups have); the step only checks that each has a player.
// Removals wait for update, which announces each with BuildingRemovedMessage.
class BuildingManager : public EntityManager<Building>, public ferun::core::Listenable<BuildingListener> {
public:
    explicit BuildingManager(World& world) : world(world) {}
    // Listeners go first: the entities' destruction announces nothing.
    ~BuildingManager() override;

    void processTurn();

    World& getWorld() const { return world; }

protected:
    void announceRemoval(Building& entity) override;

private:
    World& world;
};

} // namespace brennix::world
