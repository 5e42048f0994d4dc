#pragma once

#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitListener.h"
#include "Brennix/World/Entity/EntityManager.h"
#include "Ferun/Core/Listenable.h"

namespace brennix::world {

class Player;

// The traits of the world. In the turn of a trait's source player its time runs down; a trait whose time is up leaves at the next update.
// Removals wait for update, which announces each with TraitRemovedMessage.
class TraitManager : public EntityManager<Trait>, public ferun::core::Listenable<TraitListener> {
public:
    explicit TraitManager(World& world) : world(world) {}
    // Listeners go first: the entities' destruction announces nothing.
    ~TraitManager() override;

    void processTurn(const Player& player);

    World& getWorld() const { return world; }

protected:
    void announceRemoval(Trait& entity) override;

private:
    World& world;
};

} // namespace brennix::world
