#pragma once

#include "Brennix/World/Entity.h"

namespace brennix::world {

class Player;

// One structure on a tile of a city; not an actor, its group acts for it. Its tile, city, type
// and production join with the economy.
class Building : public Entity {
public:
    explicit Building(World& world, Player* player = nullptr) : Entity(world), player(player) {}

    // Asserts "player".
    Player& getPlayer() const;

private:
    Player* player;
};

} // namespace brennix::world
