#pragma once

#include "Brennix/World/Generator/Generator.h"

namespace brennix::world::generator {

// Makes a new game's map on the host or the single player's machine: reseeds the thread's
// random engine with the game's seed, builds the grid of the chosen size, adds the neutral
// player, links the tiles and runs the steps in their fixed order. The same seed, options and
// data give the same map.
class WorldGenerator : public Generator {
public:
    using Generator::Generator;

    void generate() override;

    // Row by row, so the tile at column c and row r has the id columns x r + c.
    void createTiles();
    // Named after "GUI/AI", of the faction "Neutral", grey, computer-controlled; it sees the
    // whole map and is allied with itself.
    void createNeutralPlayer();
};

} // namespace brennix::world::generator
