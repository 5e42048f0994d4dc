#pragma once

#include "Brennix/World/EntityManager.h"
#include "Brennix/World/Player.h"

namespace brennix::world {

// The players of the game, the neutral one among them. Their turn flow and messages join with
// the world object.
class PlayerManager : public EntityManager<Player> {
public:
    explicit PlayerManager(World& world) : world(world) {}

    // Every player recomputes what it sees.
    void invalidateAllPlayersVisibility()
    {
        forEach([](Player& player) { player.setVisibilityOutOfDate(true); });
    }

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace brennix::world
