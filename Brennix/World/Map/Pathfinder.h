#pragma once

#include "Brennix/World/Map/MovementCostFold.h"
#include "Brennix/World/Map/Path.h"

#include <array>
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
// One pathfinder serves one thread at a time: a search writes its state, its lists and its path.
// The world owns one per hardware thread. The open list gives out nodes by least total and then
// by the order they were put on it, so nodes of equal total leave first in, first out, as an
// ordered list would. Entries of a whole-number total go to one first-in-first-out bucket per
// total, which gives the same sequence; a search without a unit has no others, and those of a
// search with a unit (a fraction of a point where little movement is left) go to a four-way heap
// that the buckets' first entry is compared with. Per-tile search stamps make clearing the state
// between searches free.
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
    // The caller vouches that nothing the last search read changes before this pathfinder's
    // next search. If that one asks what the last one asked for a unit, allowing as many turns or
    // more, it goes on from where the last one ended instead of searching again: it takes the
    // steps the same search from the start would take after those, so it ends on the same path.
    // Only the next search may do so.
    void holdLastSearch() { held = ending != Ending::none; }
    // The last search went on from the one before it.
    bool continuedLastSearch() const { return continued; }
    // Whether a search whose steps all cost a whole number of at least 1 takes the shortcuts
    // that allows: it skips steps back onto tiles already taken off the open list, and it ends
    // as soon as the goal's route can no longer change, before the nodes of the goal's total
    // that came earlier have left the list. On by default. Off, every search weighs every step
    // and runs until the goal leaves the list: the routes are the same either way.
    void setStopAtSettledGoal(bool stop) { stopAtSettledGoal = stop; }
    // The last search ended that way.
    bool endedAtSettledGoal() const { return settledEnd; }
    std::size_t getNodeCount() const { return nodes.size(); }

private:
    static constexpr std::uint32_t noTile = 0xFFFFFFFFu;
    // Whole-number totals below this go to the buckets.
    static constexpr float bucketLimit = 65536.0f;

    // A tile's search state, 32 bytes so two share a cache line: a search weighs thousands of
    // neighbours and reads these, the level copy and the links for each, and the tiles
    // themselves only where a unit's rules ask more of them.
    struct Visit {
        // The search that last reached the tile, times four, plus the list it is on then.
        std::uint32_t mark = 0;
        // When it was put on that list: stale open entries and the order among equals.
        std::uint32_t order = 0;
        float cost = 0.0f;
        std::uint32_t parent = noTile;
        float movementLeft = 0.0f;
        std::uint32_t steps = 0;
        std::uint32_t turns = 0;
        // The tile's axial coordinates, for the whole-number estimate: the grid never changes
        // after the map is made.
        std::int16_t axialQ = 0;
        std::int16_t axialR = 0;
    };
    // The tiles a step may reach, by neighbour slot; noTile where there is none or it lies on the
    // map edge, which no search enters.
    using Links = std::array<std::uint32_t, 6>;

    // Twelve bytes. A search pushes at most six entries per node, far below the order counter's
    // range on any map.
    struct OpenEntry {
        float total;
        std::uint32_t order;
        std::uint32_t node;
    };
    struct OpenAfter {
        bool operator()(const OpenEntry& a, const OpenEntry& b) const
        {
            return a.total > b.total || (a.total == b.total && a.order > b.order);
        }
    };
    struct Queued {
        std::uint32_t node;
        std::uint32_t order;
    };
    struct Bucket {
        std::vector<Queued> entries;
        std::size_t head = 0;
    };

    // What a tile's features give every search with a unit: kept across searches while the
    // tile manager's modifier stamp of the tile stays. The stamps are compared once after each
    // change anywhere on the map, not at every tile weighed.
    // Sixteen bytes, beside the tile's entry so that weighing a tile reads one line for both;
    // the tile's half of the movement cost lies apart, in halves, read only for units whose own
    // half folds something in.
    struct Kept {
        // The stamp it was worked out at; 0, which no tile carries, for never or out of date.
        std::uint64_t stamp = 0;
        // The cost of the tile's half alone, where shared: what a unit whose own half folds
        // nothing in pays.
        float cost = 0.0f;
        bool gravityWaves = false;
        bool wireWeed = false;
        // The tile's half of the movement cost is the same for every unit.
        bool shared = false;
    };
    // What a step onto a tile costs the search's unit, as far as it rests on the tile alone: the
    // search works it out the first time it weighs a step onto the tile. A step between levels
    // two apart and the new turn's check of the tile left rest on the step and are weighed there.
    struct Entry {
        enum Kind : std::uint8_t {
            // No step onto the tile: unexplored, gravity waves, an enemy in the way, water the
            // unit cannot cross, an occupant it cannot board or a zone of control held there.
            refused,
            // All the movement left: boarding at the goal, riding a transport, a zone of control.
            allMovement,
            // One movement point: a flyer's step.
            one,
            // The tile's movement cost for the unit, at most the movement left.
            movementCost,
        };
        // The search that worked it out.
        std::uint32_t search = 0;
        Kind kind = refused;
        // The goal holds a flyer the unit boards: the step may climb any height.
        bool boardsFlyer = false;
        float cost = 0.0f;
        // Wire weed's penalty.
        float extra = 0.0f;
        // Not the search's: kept across searches.
        Kept kept;
    };
    // What depends on the unit and the request alone, worked out once per search.
    struct Mover {
        Unit* unit = nullptr;
        const Player* player = nullptr;
        bool exploresAll = false;
        // The viewer's explored flags by tile id, read once per search.
        const std::uint8_t* explored = nullptr;
        std::size_t exploredCount = 0;
        bool amphibious = false;
        bool crossesLowTiles = false;
        bool harvestsResources = false;
        bool heedsZonesOfControl = false;
        bool ridesTransport = false;
        bool liftsOff = false;
        bool penalizesWireWeed = false;
        std::uint32_t goal = noTile;
    };

    // How the last search with a unit ended, for the next one to go on from.
    enum class Ending : std::uint8_t {
        // Nothing to go on from.
        none,
        // On the goal, or on a tile to act from.
        reached,
        // Every node it could reach left the open list.
        exhausted,
        // A node past a limit left the open list: the search stopped before weighing it.
        limit,
    };

    const Path& emptyPath();
    // A search from the start alone: no tile marked, the start's visit at no cost with the
    // movement given, and nothing of the last search's ending.
    void startFresh(Visit& startVisit, float startMovement);
    // The held last search asked what the request asks, for as many turns or fewer, of a unit
    // that still starts with the same movement, and no tile's modifiers changed since.
    bool continuesLast(Ending lastEnding, const PathParameters& request, float startMovement, float fullMovement) const;
    // The search's ending, kept for the next one.
    void keepEnding(const PathParameters& request, std::uint32_t end, float startMovement, float fullMovement);
    // Every step of the search with a unit costs a whole number of at least 1, so with the
    // hex-distance estimate totals never fall along a route: the movement is whole, a new turn
    // brings at least 1, and the cost of every tile the search weighs is whole and at least 1,
    // or the unit flies.
    bool hasWholeSteps(float movement, float fullMovement);
    // The tile's half is the same for every unit and a whole number of at least 1.
    static bool isWholeTileCost(const Kept& known);
    // The tile an earlier search met whose half is not so is still not so: then no search of the
    // unit's kind takes the shortcuts. Otherwise a search takes them until it weighs a step onto
    // such a tile, and then runs again without them; so only the tiles searches weigh are
    // worked out, never the whole map after a load.
    bool isFractionalTileKnown();
    // Before a search ends at a settled goal: checks the tiles of the steps from the nodes that
    // leave the list ahead of the goal, which a full search weighs, so that a tile among them
    // whose half is not whole runs the search again as well.
    void checkStepsAhead(std::uint32_t goal, float total);
    // Works out the kept answers of the next few tiles out of date.
    void keepFurtherTiles();
    // Marks every tile as reached by no search yet, as a new search starts.
    void beginSearch();
    // With totals that never fall, the goal on the open list at the least total: no node that
    // leaves the list before it breaks a limit, so the goal leaves next with this route.
    bool isGoalSettled(std::uint32_t goal, float total) const;
    void prepareMover(Unit& unit, std::uint32_t goal);
    // The entry of a tile off the map edge for this search, worked out the first time.
    const Entry& getEntry(std::uint32_t node)
    {
        Entry& entry = entries[node];
        if (entry.search != search) {
            weighEntry(node, entry);
        }
        return entry;
    }
    void weighEntry(std::uint32_t node, Entry& entry);
    const Kept& getKept(std::uint32_t node);
    // Forgets the kept answers of the tiles whose stamps changed since the last time: then every
    // answer kept holds while the world rests.
    void forgetStaleKept();
    // A new turn may begin on the tile: the unit could enter it, seeing what the viewer sees.
    bool canStartTurn(std::uint32_t node);
    // An armed enemy the viewer sees stands next to the tile, as Tile::isInEnemyZoneOfControl
    // finds for the search's mover.
    bool isInEnemyZoneOfControl(std::uint32_t node) const;
    // The search from the start, which is on the open list; the node it ends on, or noTile.
    // With resume, the node the last search stopped at is weighed first.
    template <bool withUnit>
    std::uint32_t explore(std::uint32_t goal, float fullMovement, bool resume = false);
    void buildPath(std::uint32_t end);
    // The open list: a heap for searches with a unit, buckets for those without.
    template <bool withUnit>
    void pushOpen(std::uint32_t node, float total);
    // Takes the first entry off the open list, the least total and the earliest among equals;
    // false when the list is empty.
    template <bool withUnit>
    bool popOpen(OpenEntry& entry);
    void popHeap(OpenEntry& entry);
    void close(std::uint32_t node, float total);
    std::uint32_t findFallback(std::uint32_t goal) const;
    float getEstimate(std::uint32_t node, std::uint32_t goal) const;
    const Player& getRequestViewer() const;

    bool flying = false;
    bool hovering = false;
    std::vector<PathNode> nodes;
    std::vector<Visit> visits;
    std::vector<Links> links;
    std::vector<Entry> entries;
    std::vector<MovementCostFold::TileHalf> halves;
    // The tile of every node, packed: read where a tile's kept answers are out of date or its
    // cost rests on the unit.
    std::vector<const Tile*> nodeTiles;
    Mover mover;
    MovementCostFold::UnitHalf unitHalf;
    bool phasing = false;
    // Every link joins two tiles one apart, so the estimate falls by at most 1 a step.
    bool linksAdjacent = false;
    // The tile manager's last stamp when the kept answers were last checked.
    std::uint64_t keptStamp = 0;
    // The last tile met whose half is not whole, or noTile.
    std::uint32_t fractionalTile = noTile;
    // The map's tiles, and those whose kept answers hold and are whole: when all are, no search
    // needs to check the steps ahead of a settled goal.
    std::uint32_t tileCount = 0;
    std::uint32_t wholeKept = 0;
    // Where keepFurtherTiles goes on; back to the first tile after every change.
    std::uint32_t keepCursor = 0;
    bool stopAtSettledGoal = true;
    bool settledEnd = false;
    Path path;
    const PathParameters* parameters = nullptr;
    const Player* viewer = nullptr;
    World& world;

    // Per-search state.
    bool attackTileMode = false;
    bool meleeOnly = false;
    std::uint32_t search = 0;
    std::uint32_t order = 0;
    float startEstimate = 0.0f;
    // Every step of the search costs a whole number of at least 1; it may end at a settled goal;
    // the most turns and steps of any node it put on the open list.
    bool wholeSteps = false;
    bool settles = false;
    // A search with whole steps weighed a step onto a tile whose half is not whole.
    bool fractionalStep = false;
    std::uint32_t deepestTurns = 0;
    std::uint32_t longestSteps = 0;
    std::vector<OpenEntry> open;
    std::vector<Bucket> buckets;
    // The least and the greatest total the search put in a bucket, and the least with entries
    // left to take.
    std::size_t bucketLow = 0;
    std::size_t bucketLast = 0;
    std::size_t bucketFirst = 0;
    std::size_t bucketed = 0;
    std::vector<OpenEntry> closed;

    // The last search with a unit: how it ended, what it asked and where it may go on from.
    Ending ending = Ending::none;
    PathParameters endedRequest{nullptr, nullptr, nullptr};
    OpenEntry stoppedEntry{};
    std::uint32_t endedAt = noTile;
    bool endedWithAction = false;
    bool endedSettled = false;
    float endedStartMovement = 0.0f;
    float endedFullMovement = 0.0f;
    std::uint64_t endedModifierStamp = 0;
    // The explore just run stopped at a limit.
    bool stoppedAtLimit = false;
    bool held = false;
    bool continued = false;
};

} // namespace brennix::world
