#pragma once

#include "Brennix/World/Entity/EntityManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileListener.h"
#include "Ferun/Core/Listenable.h"
#include "Ferun/Core/Vector.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brennix::world {

// The world's tiles, indexed by id: the tile at column c and row r has the id W x r + c, for a
// grid of W x H tiles whose size is the world parameters' chosen size. Tiles are looked up by
// grid coordinates, by map position and by token, and their messages reach listeners here.
// The grid never changes while a game runs, so the lookups are read from any thread.
class TileManager : public EntityManager<Tile>, public ferun::core::Listenable<TileListener> {
public:
    explicit TileManager(World& world) : world(world) {}
    // Listeners go first: the tiles' destruction announces nothing.
    ~TileManager() override;

    // The width and height of the grid, from the chosen size (the last one when the choice is
    // past the end).
    float getWidth() const;
    float getHeight() const;

    // The tile at a column and row given as floats; null outside the grid or on an empty slot.
    Tile* getTile(const ferun::core::Vector& gridPosition) const;
    // The tile whose hex holds the map-space point; null outside.
    Tile* getTileAt(const ferun::core::Vector& position) const;
    // The same on a grid of the given width and height, for callers that look up many points
    // and take the size once.
    Tile* getTileAt(const ferun::core::Vector& position, float width, float height) const;
    // Throws "No tile with token \"<token>\"." when none carries it.
    Tile& getByToken(const std::string& token) const;
    // One entry per slot: the tiles the controlled player sees in a hotseat game, else those
    // that any human player sees.
    std::vector<bool> getVisibleTilesMask() const;

    // Links every tile to its neighbours, fills every tile's range cache, in id order, and takes
    // a copy of the levels. Runs once after the map is made or loaded, before the pathfinders
    // copy the links.
    void updateTiles();

    // The level of every tile slot by id (0 for an empty slot): the path searches compare the
    // levels of thousands of neighbours each, and this array stays in the processor's cache where
    // the tiles themselves do not. Tiles report every change of their level.
    const std::vector<std::uint32_t>& getLevels() const { return levels; }
    void onLevelChanged(const Tile& tile);
    // The unit on every tile slot by id, kept the same way: a search with a unit looks at the
    // six neighbours of every tile it weighs for a zone of control.
    const std::vector<const Unit*>& getOccupants() const { return occupants; }
    // A byte per tile slot, kept with the occupants: whether the tile holds a unit (the lowest
    // bit), and above it how many of its neighbours hold one. The array is small enough to stay
    // in the nearest cache, and a search reads the occupant of a tile that holds one alone and
    // skips the zone-of-control check of the many tiles with no neighbour that does.
    static constexpr std::uint8_t occupiedBit = 1;
    static constexpr std::uint8_t occupiedNeighborUnit = 2;
    const std::vector<std::uint8_t>& getOccupancy() const { return occupancy; }
    void onOccupantChanged(const Tile& tile);
    // A stamp per tile slot of what the tile's own modifier pass reads: its features, their
    // types and traits, its traits and its neighbours' features. Every change of those gives
    // the tile and its neighbours a stamp never handed out before, so a path search that kept
    // what a tile's pass gave under its stamp knows it still holds while the stamp stays. A new
    // label stamps its tile too: a player's look for discoveries goes again only over the tiles
    // explored since its last look and those stamped since.
    const std::vector<std::uint64_t>& getModifierStamps() const { return modifierStamps; }
    // The stamp handed out last: while it stays, no tile's stamp changed.
    std::uint64_t getLastModifierStamp() const { return lastModifierStamp; }
    void onModifiersChanged(const Tile& tile);
    // The ids of the tiles that hold an outpost, ascending. Every player's sight asks for them,
    // so the list is made when the tiles are linked and kept until the last modifier stamp moves
    // (a tile's features or their types changed), and made again from the tiles then or while a
    // tile is not copied. Main thread.
    const std::vector<std::uint32_t>& getOutpostTiles();

    // The ids of the tiles within a range (0 to neighborIDReach) of the tile in the slot, in the
    // order of its range cache (getNeighborsInRangeCached); empty for a slot without a tile or
    // one past those linked last. The computer players' sums over the tiles around each explored
    // tile walk these thousands of times a pass: ids side by side stay in the processor's cache,
    // where the tiles they would otherwise read each id from do not.
    static constexpr std::uint32_t neighborIDReach = 4;
    std::span<const std::uint32_t> getNeighborIDs(std::uint32_t id, std::uint32_t range) const;

    // The removal pass only forgets what was queued: tiles leave with the world.
    void update(double) override { clearRemovals(); }

    World& getWorld() const { return world; }

protected:
    // Heard when the world is emptied.
    void announceRemoval(Tile& entity) override { getListeners().send(TileRemovedMessage(entity, world)); }

private:
    // Whether the tile is the one its id names and the copies hold its slot.
    bool isCopied(const Tile& tile) const;
    // The tile's unit arrived (+1) or left (-1): its bit and its neighbours' counts follow.
    void countOccupant(const Tile& tile, int change);

    World& world;
    std::vector<std::uint32_t> levels;
    std::vector<const Unit*> occupants;
    std::vector<std::uint8_t> occupancy;
    std::vector<std::uint64_t> modifierStamps;
    std::uint64_t lastModifierStamp = 0;
    std::vector<std::uint32_t> outpostTiles;
    // By slot, where its ids start and where those within each range up to the reach end.
    std::vector<std::uint32_t> neighborIDs;
    std::vector<std::array<std::uint32_t, neighborIDReach + 1>> neighborIDEnds;
    // The last modifier stamp when the outposts were listed; none while nothing is kept.
    std::optional<std::uint64_t> outpostsStamp;
};

} // namespace brennix::world
