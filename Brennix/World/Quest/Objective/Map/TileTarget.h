#pragma once

#include <vector>

namespace ferun::core {
class Packet;
}

namespace brennix::world {
class Tile;
class World;
}

namespace brennix::world::quest::objective {

// The tile an objective chose at its start, kept with the objective: pass 2 writes its id (-1
// for none) and reading resolves it in the tile manager (an id past the tiles gives none).
// Tiles live as long as the map, so the pointer never dangles.
class TileTarget {
public:
    void serialize(const World& world, ferun::core::Packet& packet) const;
    void deserialize(const World& world, ferun::core::Packet& packet);

    Tile* get() const { return tile; }
    void set(Tile* next) { tile = next; }
    // {tile}, or nothing before the start.
    std::vector<Tile*> asList() const;

private:
    Tile* tile = nullptr;
};

} // namespace brennix::world::quest::objective
