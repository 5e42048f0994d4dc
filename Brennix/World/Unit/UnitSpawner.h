#pragma once

#include "Brennix/World/Type/Map/FeatureCategory.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace brennix::world {

class Player;
class Tile;
class Unit;
class UnitSpecification;
class UnitSpecifications;
class World;

// Turns a list of unit specifications into units of one player: the whole list on and around
// a tile, or one weighted-random specification at a time. A short-lived object: its caller
// builds it, sets the public members, uses it and drops it within one operation. Each
// specification's count is its weight in random picks. Every draw comes from the calling
// thread's random engine, so a seeded world generation gives the same picks every time.
class UnitSpawner {
public:
    // A spawner without a list; setSpecifications must follow before any pick.
    explicit UnitSpawner(Player& player);
    UnitSpawner(Player& player, const UnitSpecifications& specifications);
    ~UnitSpawner();

    // Makes the list the spawner's. A replaced list leaves nothing of its own behind: the
    // weights and the tile requirement are those of a fresh spawner over the new list.
    void setSpecifications(const UnitSpecifications& specifications);
    // Asserts "specifications".
    const UnitSpecifications& getSpecifications() const;

    // A tile a unit may be put on: inside the map's rim, on land, owned by no city, without a
    // unit and without a feature of an excluded category.
    bool isValidTile(const Tile& tile) const { return isValidTile(tile, excludedFeatureCategories); }
    static bool isValidTile(const Tile& tile, const std::vector<FeatureCategory>& excluded);
    // Whether the list fits on and around the tile: the valid tiles within four steps, and the
    // tile itself when valid and free to take a unit, number at least the required count. With
    // aroundOnly or firstOnTile the tile itself must be valid.
    bool canSpawnOnTile(const Tile& tile) const;
    // Where a list's units go, taken from the end: the centre first (score 0, unless it is
    // reserved or excluded), then the valid tiles within four steps by their distance times a
    // draw from [0.75, 1.25), one draw per valid tile in the range cache's order. Equal scores
    // keep that order.
    std::vector<std::pair<float, Tile*>> getSpawnTiles(Tile& centre) const;

    // Every unit of every specification on and around the centre, in list order, until the
    // candidates run out; the units made are appended to spawned when given.
    void spawnOnTile(Tile& centre, std::vector<Unit*>* spawned = nullptr);
    // One unit of the given unit entry on the tile, without any test of the tile: added to the
    // unit manager (announced on a live world outside a temporary scope), capturable when the
    // entry asks for it and only by the players it names, with the spawner's home tile and quest
    // player, a rank drawn from the entry's range and raised by the player's difficulty, its
    // token and its name.
    Unit& spawnUnit(const UnitSpecification& specification, Tile& tile);
    // One unit of a weighted-random specification on the tile, without any test of the tile.
    Unit& spawnRandomlyOnTile(Tile& tile);
    // On the tile when valid, else on one of the nearest valid tiles within four steps (drawn
    // uniformly among those at the smallest distance); none when there is no such tile.
    Unit* spawnRandomlyNearTile(Tile& tile);
    // Weighted-random units on the candidates of the centre until their summed current value
    // reaches the value; the last one may overshoot it.
    void spawnRandomlyAroundTile(Tile& centre, double value, std::vector<Unit*>* spawned = nullptr);

    // The weighted-random specification of a pick: one draw in [0, total weight), then the
    // first list position whose running sum of weights exceeds it. Asserts "id" when the total
    // weight is 0 (no list, an empty list, or every count 0).
    const UnitSpecification& pickSpecification() const;
    // The rank of a new unit of the specification: one draw in [rankMin, rankMax].
    static std::uint32_t drawRank(const UnitSpecification& specification);

    Player& getPlayer() const { return *player; }
    World& getWorld() const { return *world; }
    // Valid tiles on and around a centre that a whole list asks for: 1 + the counts, at most 12.
    std::int32_t getRequiredTileCount() const { return requiredTileCount; }
    // The weight of each list position, in position order.
    const std::map<std::int32_t, std::uint32_t>& getWeights() const { return weights; }
    std::uint64_t getTotalWeight() const { return totalWeight; }

    // The first unit of the first specification goes on the centre tile itself.
    bool firstOnTile = false;
    // Handed to every spawned unit as its home tile.
    Tile* homeTile = nullptr;
    // A tile holding a feature of one of these categories is no place to spawn.
    std::vector<FeatureCategory> excludedFeatureCategories;
    // Handed to every spawned unit as the player of its quest.
    Player* questPlayer = nullptr;
    // The centre never receives a unit, yet must itself be a valid tile.
    bool aroundOnly = false;
    // Put in front of each specification's token.
    std::string tokenPrefix;

private:
    // How far around a centre units are put.
    static constexpr std::uint32_t spawnRange = 4;
    // At most this many valid tiles are asked of a centre, however many units a list makes.
    static constexpr std::uint64_t maxRequiredTileCount = 12;

    Player* player;
    std::int32_t requiredTileCount = 1;
    // Counts are 32-bit, so their sum over any list fits 64 bits.
    std::map<std::int32_t, std::uint32_t> weights;
    std::uint64_t totalWeight = 0;
    const UnitSpecifications* specifications = nullptr;
    World* world;
};

} // namespace brennix::world
