#pragma once

#include "Brennix/World/Path.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace brennix::world {

class Player;
class Tile;
class Unit;
class World;

// A* over the tile graph with the game's movement rules: map edges, exploration, impassable
// features, occupants and their relations, height steps, low tiles, transports, zones of
// control, new turns and the tiles' movement cost.
//
// One pathfinder serves one thread at a time: a search writes its nodes, flags and path. The
// world owns one per hardware thread. The open list is a four-way heap ordered by total and then
// by the order nodes were put on it, so nodes of equal total leave first in, first out, as an
// ordered list would; per-node search stamps make clearing the graph between searches free.
class Pathfinder {
public:
    explicit Pathfinder(World& world);
    Pathfinder(const Pathfinder&) = delete;
    Pathfinder& operator=(const Pathfinder&) = delete;

    // Builds one node per tile with the tiles' neighbour links; again after every new map.
    void initialize();

    // The search; the answer stays valid until this pathfinder's next search.
    const Path& findPath(const PathParameters& parameters);
    // The path to the target of the unit's first queued order, ending with the attack or capture
    // its next order (the first that is not a plain move) aims at the unit standing there; the
    // empty path when no queued order has a target.
    const Path& findQueuedOrderPath(const PathParameters& parameters);
    // The path to the tile from which the unit's weapons hurt the goal's unit most, the cheapest
    // among equals. Spreads its work over the world's pool and pathfinders.
    const Path& getMostDamagingAttackPath(const PathParameters& parameters);

    // Jobs of the attack-position search, each on a pool thread.
    void collectMostDamagingTiles(const PathParameters& parameters, const std::vector<Tile*>& candidates,
                                  std::atomic<std::uint32_t>& index, std::vector<Tile*>& bestTiles,
                                  double& bestDamage, std::mutex& mutex) const;
    void findCheapestReachableTile(const PathParameters& parameters, const std::vector<Tile*>& candidates,
                                   std::atomic<std::uint32_t>& index, Tile*& bestTile, double& bestCost,
                                   std::mutex& mutex);

    const Path& getPath() const { return path; }
    std::size_t getNodeCount() const { return nodes.size(); }

private:
    // Sixteen bytes, so four entries share a cache line. A search pushes at most six entries
    // per node, far below the order counter's range on any map.
    struct OpenEntry {
        float total;
        std::uint32_t order;
        PathNode* node;
    };
    struct OpenAfter {
        bool operator()(const OpenEntry& a, const OpenEntry& b) const
        {
            return a.total > b.total || (a.total == b.total && a.order > b.order);
        }
    };

    const Path& emptyPath();
    // The cost of a step onto a tile off the map edge; false when the step is impossible.
    bool getStepCost(const Tile& from, const Tile& to, float fullMovement, float& cost, float& extra,
                     float& movement, float& turns) const;
    void buildPath(PathNode& end);
    void pushOpen(PathNode& node);
    // Takes the first entry off the open list: the least total, the earliest among equals.
    OpenEntry popOpen();
    void close(PathNode& node);
    PathNode* findFallback(const PathNode& start) const;
    const Player& getRequestViewer() const;

    bool flying = false;
    bool hovering = false;
    std::vector<PathNode> nodes;
    bool phasing = false;
    Path path;
    const PathParameters* parameters = nullptr;
    const Player* viewer = nullptr;
    World& world;

    // Per-search state.
    bool attackTileMode = false;
    bool meleeOnly = false;
    std::uint32_t search = 0;
    std::uint32_t order = 0;
    std::vector<OpenEntry> open;
    std::vector<OpenEntry> closed;
};

} // namespace brennix::world
