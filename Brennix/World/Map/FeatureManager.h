#pragma once

#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureListener.h"
#include "Brennix/World/Entity/EntityManager.h"
#include "Ferun/Core/Listenable.h"

namespace brennix::world {

class Player;

// The features of the map. A feature's player's turn ages it, and one whose time is up leaves at the next update.
// Removals wait for update, which announces each with FeatureRemovedMessage.
class FeatureManager : public EntityManager<Feature>, public ferun::core::Listenable<FeatureListener> {
public:
    explicit FeatureManager(World& world) : world(world) {}
    // Listeners go first: the entities' destruction announces nothing.
    ~FeatureManager() override;

    void processTurn(const Player& player);

    World& getWorld() const { return world; }

protected:
    void announceRemoval(Feature& entity) override;

private:
    World& world;
};

} // namespace brennix::world
