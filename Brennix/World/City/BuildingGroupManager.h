#pragma once

#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/Entity/EntityManager.h"
#include "Ferun/Core/Listenable.h"

namespace brennix::world {

class Player;

// The building groups of every city. A group leaves through its city, which takes it out,
// announces it and destroys it; this manager's update only forgets its removal queue.
class BuildingGroupManager : public EntityManager<BuildingGroup>, public ferun::core::Listenable<BuildingGroupListener> {
public:
    explicit BuildingGroupManager(World& world) : world(world) {}
    ~BuildingGroupManager() override;

    void update(double elapsedTime) override;
    // Each group of the player takes its turn; groups added during the step wait.
    void processTurn(const Player& player);

    World& getWorld() const { return world; }

protected:
    // Heard when the world is emptied; a group that leaves its city is announced by the city.
    void announceRemoval(BuildingGroup& entity) override
    {
        getListeners().send(BuildingGroupRemovedMessage(entity, world));
    }

private:
    World& world;
};

} // namespace brennix::world
