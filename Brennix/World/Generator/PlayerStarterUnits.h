#pragma once

#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Generator/Generator.h"

#include <cstdint>
#include <vector>

namespace brennix::world {
class UnitSpecifications;
}

namespace brennix::world::generator {

// Gives every playing player a start tile: players are placed one after another in random
// order, each on the tile nearest an ideal spacing (about one territory's side from the
// nearest start and the nearest allied start, a quarter of it from the map edge) among the
// tiles where a city could stand and its whole starting group fits; the group is then spawned
// on and around it. Gates near a start are removed; a faction that starts with a city founds
// it on its start tile in place of whatever stood there, its headquarters unit idle. The
// neutral player, spectators and the seats of other factions that take no part in the contest
// start on the map's centre tile without units. A player for whom no tile is left stops the
// placing: the step names it instead of failing.
class PlayerStarterUnits : public Generator {
public:
    // One player's starting group as placed: its start tile and its faction's list.
    struct StarterGroup {
        Player* player;
        Tile* startTile;
        const UnitSpecifications* units;
        // The faction starts with a city on its start tile instead of its first unit there.
        bool startingCity;
    };

    using Generator::Generator;

    void generate() override;

    // The smallest distance from the tile to a start tile; 4294967295 before the first.
    std::uint32_t getDistanceToStartTiles(const Tile& tile) const;

    // The start tiles in the order the players were placed.
    const std::vector<Tile*>& getStartTiles() const { return startTiles; }
    // The groups in the same order.
    const std::vector<StarterGroup>& getGroups() const { return groups; }
    // The player the step found no start tile for, after which it placed nobody; none when every
    // player has its start.
    Player* findUnplacedPlayer() const { return unplaced; }

    // A tile a unit of a generated group may stand on: inside the map's rim, land, without a
    // unit or city and without a feature of the excluded categories.
    static bool isSpawnableTile(const Tile& tile, const std::vector<FeatureCategory>& excluded);

private:
    std::vector<Tile*> startTiles;
    std::vector<StarterGroup> groups;
    Player* unplaced = nullptr;
};

} // namespace brennix::world::generator
