#pragma once

#include "Brennix/World/Actor.h"

#include <cstdint>

namespace brennix::world {

class Tile;

// A city of a player: its centre tile and its radius. Its tiles, buildings, population and
// resources join with the economy.
class City : public Actor {
public:
    using Actor::Actor;

    // Asserts "tile".
    Tile& getTile() const;
    Tile* findTile() const { return tile; }
    void setTile(Tile* next) { tile = next; }
    // How far the city reaches for tiles; its CityRadius joins with the economy's modifiers.
    std::uint32_t getRadius() const { return radius; }
    void setRadius(std::uint32_t next) { radius = next; }

private:
    std::uint32_t radius = 2;
    Tile* tile = nullptr;
};

} // namespace brennix::world
