#pragma once

#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/World.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::test {

class DataDirectory;
class TestWorld;

// A small hex map made in code on a loaded world: W x H tiles of one level, made row by row as
// the world generator makes them, so the tile at (c, r) has the id W x r + c. Tests then set
// levels, place features, players and units, and call finish() to link the grid, ready the
// pathfinders and make the world live.
class TestMap {
public:
    TestMap(world::World& world, std::uint32_t width, std::uint32_t height, std::uint32_t level = 2);

    world::Tile& tile(int column, int row) const;
    void setLevel(int column, int row, std::uint32_t level) const;
    // A feature of the named type (from the world's feature types) on the tile, in the manager.
    world::Feature& addFeature(int column, int row, const std::string& type, world::Player* owner = nullptr) const;
    // A player of the named faction (none for an empty name); it has explored and sees the whole map.
    world::Player& addPlayer(const std::string& faction = "", bool computer = false) const;
    // A unit of the named type (none for an empty name) standing on the tile, in the manager,
    // with the named traits.
    world::Unit& addUnit(int column, int row, world::Player& player, const std::string& type = "",
                         std::initializer_list<std::string> traits = {}) const;
    void addTrait(world::Unit& unit, const std::string& trait) const;

    // Links the tiles, fills their range caches, readies the pathfinders; the world goes live.
    void finish() const;

    world::World& getWorld() const { return world; }
    std::uint32_t getWidth() const { return width; }
    std::uint32_t getHeight() const { return height; }

    // Feature, faction and unit types the map tests share, written into a test data directory:
    // "Forest" (blocks sight, +1 movement cost), "Deposit" (a resource: +25 % and +1
    // production, +1 food), "Outpost", "WireWeed", "GravityWaves", "Ruin" (explorable, cool-down
    // 2), "Cache" (explorable, removed on exploring), "Trove" (as Cache, rewarding 5 biomass or
    // 20 ore), "Grove" (an area of +1 food on the tiles
    // around it), "Beacon" (an ambient sound of priority 5 on layer 2), "TestersCity", "Bedrock", the factions "Testers" and "Growers" (biomass), the
    // trait "Mire" (+1 movement cost) and the unit type "Trooper" (movement 4).
    static void writeTypes(const DataDirectory& directory);

    // A loaded world over the project's data and the map types, written into the directory.
    static std::unique_ptr<TestWorld> makeWorld(const DataDirectory& directory);

    // Every tile slot's occupancy byte, worked out afresh over the whole map: whether the tile
    // holds a unit and how many of its neighbours do, as the tile manager keeps them.
    static std::vector<std::uint8_t> countOccupancy(const world::World& world);

private:
    world::World& world;
    std::uint32_t width;
    std::uint32_t height;
};

} // namespace brennix::test
