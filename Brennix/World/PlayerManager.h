#pragma once

#include "Brennix/World/EntityManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Ferun/Core/Listenable.h"

#include <cstdint>

namespace brennix::world {

// The players of the game, the neutral one among them. Their turn flow and messages join with
// the world object.
class PlayerManager : public EntityManager<Player>, public ferun::core::Listenable<PlayerListener> {
public:
    explicit PlayerManager(World& world) : world(world) {}

    // Every player recomputes what it sees.
    void invalidateAllPlayersVisibility()
    {
        forEach([](Player& player) { player.setVisibilityOutOfDate(true); });
    }

    // The first player in id order that carries the neutral flag; null before the map exists.
    Player* findNeutral() const
    {
        Player* found = nullptr;
        forEach([&found](Player& player) {
            if (found == nullptr && player.isNeutral()) {
                found = &player;
            }
        });
        return found;
    }

    // The turn group whose turn it is.
    std::int32_t getCurrentTurnGroup() const { return currentTurnGroup; }
    void setCurrentTurnGroup(std::int32_t next) { currentTurnGroup = next; }

    World& getWorld() const { return world; }

private:
    World& world;
    std::int32_t currentTurnGroup = 0;
};

} // namespace brennix::world
