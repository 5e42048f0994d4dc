#pragma once

#include "Brennix/World/Entity.h"

#include <cstdint>

namespace brennix::world {

class Player;
class Tile;

// One structure on a tile of a city; not an actor, its group acts for it. Its tile, city, type
// and production join with the economy.
class Building : public Entity {
public:
    explicit Building(World& world, Player* player = nullptr) : Entity(world), player(player) {}

    // Asserts "player".
    Player& getPlayer() const;

    Tile* getTile() const { return tile; }
    void setTile(Tile* next) { tile = next; }
    // The building slots it takes on its tile; the economy's modifiers join with the buildings.
    std::uint32_t getSlotsRequired() const { return slotsRequired; }
    void setSlotsRequired(std::uint32_t next) { slotsRequired = next; }

private:
    Player* player;
    std::uint32_t slotsRequired = 1;
    Tile* tile = nullptr;
};

} // namespace brennix::world
