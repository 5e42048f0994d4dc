#pragma once

#include "Brennix/World/Entity/EntityManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/Core/Listenable.h"

#include <string>
#include <vector>

namespace brennix::world {

class Player;
class Tile;

// The units of every player: their ids, their messages, their step of each player's turn and
// their place in the world's update list. Removed units stay registered until the end of the
// update pass, when their Removed message goes out.
class UnitManager : public EntityManager<Unit>, public ferun::core::Listenable<UnitListener> {
public:
    explicit UnitManager(World& world) : world(world) {}
    // Listeners go first: the entities' destruction announces nothing.
    ~UnitManager() override;

    // The units in a shuffled order (drawn from the main thread's generator), those holding
    // overwatch targets first, then the manager itself.
    void collectUpdatables(std::vector<ferun::core::Updatable*>& list);
    // The end of a pass: timed orders nobody watches end soon, then the queued removals (a
    // transport's passengers, queued while it goes, go in the same step).
    void update(double elapsedTime) override;

    // The turn step of each unit of the player registered when the call began, in id order.
    void processTurn(Player& player);
    // The player's queued orders all belong to the current turn.
    void executeQueuedOrders(Player& player);
    // The player's units holding a queued order given in an earlier turn than this one: the
    // end-turn button asks to run them before anything else.
    unsigned countUnitsWithPendingOrders(const Player& player) const;
    // The first unit with that token, in id order; throws "No unit with token \"<token>\"".
    Unit& getByToken(const std::string& token) const;

    World& getWorld() const { return world; }

protected:
    void announceRemoval(Unit& entity) override;

private:
    // The tiles some human player sees, and those where what happens shows in them.
    std::vector<bool> getWatchedTiles() const;

    World& world;
};

} // namespace brennix::world
