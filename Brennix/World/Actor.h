#pragma once

#include "Brennix/World/Entity.h"

namespace brennix::world {

class Player;

// The base of everything that acts: units, cities, building groups and players. Here its
// owner and its turn step; the order queue and the actions join with the actors.
class Actor : public Entity {
public:
    explicit Actor(World& world, Player* player = nullptr) : Entity(world), player(player) {}

    // Asserts "player": every actor the turn steps reach has one.
    Player& getPlayer() const;
    Player* findPlayer() const { return player; }
    void setPlayer(Player* next) { player = next; }

    // The actor's step of its player's turn.
    virtual void processTurn();

private:
    Player* player;
};

} // namespace brennix::world
