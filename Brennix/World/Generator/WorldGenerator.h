#pragma once

#include "Brennix/World/Generator/Artefacts.h"
#include "Brennix/World/Generator/Generator.h"
#include "Brennix/World/MapGeneration.h"
#include "Brennix/World/Generator/PlayerStarterUnits.h"
#include "Brennix/World/Generator/Wildlife.h"

#include <vector>

namespace brennix::world::generator {

// Makes a new game's map on the host or the single player's machine: reseeds the thread's
// random engine with the game's seed, builds the grid of the chosen size, adds the neutral
// player, links the tiles and runs the steps in their fixed order. The same seed, options and
// data give the same map. A player left without a start ends the steps there, before the wilds
// are peopled. The world holds it as its map generation.
class WorldGenerator : public Generator, public MapGeneration {
public:
    using Generator::Generator;

    void generate() override;
    Player* findPlayerWithoutStart() const override { return playerWithoutStart; }

    // Row by row, so the tile at column c and row r has the id columns x r + c.
    void createTiles();
    // Named after "GUI/AI", of the faction "Neutral", grey, computer-controlled; it sees the
    // whole map and is allied with itself.
    void createNeutralPlayer();

    // The groups the last generation placed: each player's starting group at its start tile,
    // the guarded artefacts and the wildlife packs.
    const std::vector<PlayerStarterUnits::StarterGroup>& getStarterGroups() const { return starterGroups; }
    const std::vector<Artefacts::Placement>& getArtefacts() const { return artefacts; }
    const std::vector<Wildlife::Placement>& getWildlife() const { return wildlife; }

private:
    std::vector<PlayerStarterUnits::StarterGroup> starterGroups;
    std::vector<Artefacts::Placement> artefacts;
    std::vector<Wildlife::Placement> wildlife;
    Player* playerWithoutStart = nullptr;
};

} // namespace brennix::world::generator
