#pragma once

#include "Brennix/World/Actor.h"
#include "Brennix/World/Upgradable.h"

namespace brennix::world {

// A player of the game: an actor whose type is its faction, with its researched upgrades.
// Its resources, relations, visibility and strategy join with the world object.
class Player : public Actor, public Upgradable {
public:
    explicit Player(World& world) : Actor(world), Upgradable(world) {}
};

} // namespace brennix::world
