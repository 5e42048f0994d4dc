#pragma once

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Entity/EntityManager.h"
#include "Ferun/Core/Listenable.h"

namespace brennix::world {

class Player;

// The cities of every player, each taking its turn with its player's.
// Removals wait for update, which announces each with CityRemovedMessage.
class CityManager : public EntityManager<City>, public ferun::core::Listenable<CityListener> {
public:
    explicit CityManager(World& world) : world(world) {}
    // Listeners go first: the entities' destruction announces nothing.
    ~CityManager() override;

    void processTurn(const Player& player);

    World& getWorld() const { return world; }

protected:
    void announceRemoval(City& entity) override;

private:
    World& world;
};

} // namespace brennix::world
