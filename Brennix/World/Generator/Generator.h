#pragma once

#include "Ferun/Core/Blueprintable.h"

#include "Brennix/World/Type/Map/FeatureCategory.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace brennix::world {
class Feature;
class Player;
class Tile;
class TileSelector;
class Unit;
class World;
} // namespace brennix::world

namespace brennix::world::generator {

// One part of making a new map: the whole generation or one of its steps. A step reads the
// world parameters, looks at what the earlier steps made and adds its own; every random number
// comes from the calling thread's engine, which the generation seeded.
class Generator : public ferun::core::Blueprintable {
public:
    explicit Generator(World& world) : world(world) {}
    ~Generator() override = default;

    // Every node a blueprint hands a generator is unknown to it unless it overrides this.
    void deserializeNode(const Node& node) override;

    virtual void generate() = 0;

    // The land tiles the map aims for: the tile slots times the land mass factor, truncated.
    // Every density counts from it, never from the land actually made.
    std::uint32_t getLandTileCount() const;
    // round(L x the active modifier of the named density list), halves away from zero.
    std::uint32_t getRoundedCount(const std::string& listName) const;
    // trunc(L x the active modifier of the named density list).
    std::uint32_t getTruncatedCount(const std::string& listName) const;
    double getModifier(const std::string& listName) const;

    // A feature of the named type on the tile, owned by the neutral player, in the world's
    // feature manager.
    Feature& placeFeature(Tile& tile, const std::string& type) const;

    // A unit of the named type for the player, standing on the tile, in the world's unit
    // manager; it remembers the tile as its home.
    Unit& placeUnit(Tile& tile, const std::string& type, Player& player) const;

    // Excludes in the selector up to five land neighbours of each tile (within one level and
    // without wire weed), chosen at random, so what stands there keeps room around it.
    void keepNeighborsFree(TileSelector& selector, const std::vector<Tile*>& tiles) const;

    // The cover pattern: until count tiles are covered, pick a tile, draw the cluster's size
    // for it, take that many free tiles around it (fewer when the count left is smaller) and
    // put the feature on each. Returns the tiles covered.
    std::uint32_t growClusters(TileSelector& selector, std::uint32_t count,
                               const std::function<std::uint32_t(const Tile&)>& drawSize,
                               const std::string& feature) const;

    // True when the tile carries a feature of any of the categories.
    static bool hasCategory(const Tile& tile, std::initializer_list<FeatureCategory> categories);
    // Water: a tile below level 2.
    static bool isWater(const Tile& tile);
    // A cluster's size drawn from the calling thread's engine, min to max inclusive.
    static std::uint32_t drawBetween(std::uint32_t min, std::uint32_t max);

    World& getWorld() const { return world; }

protected:
    World& world;
};

} // namespace brennix::world::generator
