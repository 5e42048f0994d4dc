#pragma once

#include "Brennix/World/Map/CitySiteSurvey.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace brennix::world {

class Tile;

namespace ai {

class PlayerStrategy;
class ThreatSources;

// One rewrite of a player strategy's tile records, in steps that several threads can share:
// begin lists the explored tiles; then the records of any ranges of that list, each range on one
// thread; once every record is set, their surroundings (which read the records around each tile)
// over any ranges; last, end claims the destinations of the player's units under way. Each step
// writes only the records of its own tiles, so the records never depend on how the list was cut.
// The caller keeps others from reading the records meanwhile (the strategy's mutex).
//
// Most tiles have no unit near them, and what the surroundings add up there is nothing: begin
// marks the tiles within reach of an enemy unit's threat and, once the player has explored more
// land than is left, those near land still unexplored; setting the records marks those within
// reach of a record with a strength. The surroundings walk the tiles around only where there is
// something to find. The marks are made anew in every pass from the world as it
// is, and the sums they skip are sums of zeros: the records are what the full walk would give.
//
// The city-site scores are the one part kept from pass to pass: given the map's facts, begin
// refreshes the strategy's site refusals (SiteRefusals), and a tile still refused by the tiles
// alone is not scored again. Without them every tile is scored, as on the first pass.
class TileRecordPass {
public:
    // The strengths of one tile's record, side by side for the surroundings' sums.
    struct Strengths {
        double enemy = -0.0;
        double own = -0.0;
    };

    // How far from a tile the surroundings read the records.
    static constexpr std::uint32_t patternReach = 4;

    // The room of a pass's lists, for the next pass to reuse.
    struct Room {
        std::vector<Tile*> explored;
        std::vector<const Tile*> marks;
        std::vector<std::uint8_t> threatened;
        std::vector<const Tile*> threatSources;
        std::vector<std::uint8_t> unexploredNear;
        std::unique_ptr<std::atomic<bool>[]> strengthNear;
        std::size_t strengthNearSize;
        std::vector<Strengths> strengths;
        std::unique_ptr<std::atomic<std::uint64_t>[]> strengthBits;
        std::size_t strengthBitsSize;
        std::vector<std::uint64_t> enemyBits;
    };

    // The threats come from the sources, which the passes of every player of an AI pass share;
    // without them, the pass asks the strategy.
    // Likewise the sites' facts of the map, else read off the tiles.
    explicit TileRecordPass(PlayerStrategy& strategy, Room room = {}, ThreatSources* threats = nullptr,
                            const CitySiteSurvey::MapFacts* siteFacts = nullptr)
        : strategy(strategy), threats(threats), siteFacts(siteFacts), explored(std::move(room.explored)),
          marks(std::move(room.marks)),
          threatened(std::move(room.threatened)), threatSources(std::move(room.threatSources)),
          unexploredNear(std::move(room.unexploredNear)),
          strengthNear(std::move(room.strengthNear)),
          strengthNearSize(room.strengthNearSize), strengths(std::move(room.strengths)),
          strengthBits(std::move(room.strengthBits)), strengthBitsSize(room.strengthBitsSize),
          enemyBits(std::move(room.enemyBits))
    {
    }

    // The room of the lists, which the pass no longer holds.
    Room takeRoom()
    {
        return Room{std::move(explored),      std::move(marks),        std::move(threatened),
                    std::move(threatSources), std::move(unexploredNear), std::move(strengthNear),
                    std::exchange(strengthNearSize, 0), std::move(strengths), std::move(strengthBits),
                    std::exchange(strengthBitsSize, 0), std::move(enemyBits)};
    }

    // Asserts "action" for a gate faction without either founding action. Returns how many
    // tiles the player has explored.
    std::size_t begin();
    // A yields cache serves one player's records of one pass: resized with NaN ("not yet
    // known") and filled as the city sites are scored.
    void setRecords(std::size_t first, std::size_t last, std::vector<double>& yields) const;
    void setSurroundings(std::size_t first, std::size_t last) const;
    // The part [first, last) of the list whose records the surroundings of the tiles of its part
    // [from, to) read: every tile within their reach lies at most as many rows away, so its id is
    // within that many rows and columns of theirs, and the list runs in id order. Setting the
    // surroundings asserts it of every tile they read.
    std::pair<std::size_t, std::size_t> getRecordsRead(std::size_t from, std::size_t to) const;
    // Adds the listed tiles of a range whose surroundings are set to the strategy's lists as
    // they would read: those with a city-site score above 0 to the sites, those that need
    // attention to the others, in list (tile id) order.
    void collectTileLists(std::size_t first, std::size_t last, std::vector<Tile*>& sites, std::vector<Tile*>& interest) const;
    // Whether the surroundings of the tile walk the tiles around it for strengths, respectively
    // work out the threat to it: false only where that finds nothing. Needs the records of the
    // tiles within reach set.
    bool hasStrengthNear(const Tile& tile) const;
    bool isThreatened(const Tile& tile) const;
    // Whether the exploration value of the tile walks the tiles around it for land unexplored.
    bool hasUnexploredNear(const Tile& tile) const;
    // Needs every record set; reads and writes nothing the surroundings do.
    void end() const;

    // The strategy's deploy tiles, for a faction that uses requisitions: the free land beside
    // the outposts it could take over. Reads no record.
    static void updateDeployTiles(PlayerStrategy& strategy);


private:
    // The tiles within the surroundings' reach of a tile away from the map's edges, as the map
    // lists them (Tile::getNeighborsInRangeCached), by their offsets in the grid: the same for
    // every such tile of a row's parity. Read off one tile of each parity in every pass; a tile
    // whose list is not the pattern's is walked in full.
    struct Pattern {
        static constexpr std::uint32_t tiles = 3 * patternReach * (patternReach + 1);
        static constexpr std::int32_t rows = 2 * static_cast<std::int32_t>(patternReach) + 1;
        static constexpr std::int32_t columns = 2 * rows + 1;
        static constexpr std::uint8_t none = 0xFF;
        static_assert(tiles <= 64, "a place is a bit of a word");
        bool valid = false;
        // By place in the list: the id's offset, modulo 2^32.
        std::array<std::uint32_t, tiles> offsets{};
        // By row from the top of the reach: the columns taken, from the tile's own, and the
        // place in the list of each (none when outside).
        std::array<std::int32_t, rows> first{};
        std::array<std::int32_t, rows> last{};
        std::array<std::array<std::uint8_t, columns>, rows> places{};
        std::int32_t leftmost = 0;
        std::int32_t rightmost = 0;
    };

    void readPatterns();
    // The strength sums of a tile that lies in the pattern, adding only the tiles whose records
    // hold a strength, in the list's order; false, leaving the sums, for a tile that does not.
    bool addStrengthsNear(const Tile& tile, std::span<const std::uint32_t> ids, double& enemy, double& own) const;
    // The places, among the first of the tile's list (its ids), of the tiles whose bit the word
    // reader gives, a bit each; false for a tile that does not lie in the pattern.
    template <typename Word>
    bool findPlaces(const Tile& tile, std::span<const std::uint32_t> ids, const Word& word, std::size_t within,
                    std::uint64_t& found) const;

    // The threat to a tile whose surroundings are set (PlayerStrategy::getThreat).
    double getThreat(const Tile& tile) const;

    PlayerStrategy& strategy;
    ThreatSources* threats = nullptr;
    const CitySiteSurvey::MapFacts* siteFacts = nullptr;
    std::vector<Tile*> explored;
    std::vector<const Tile*> marks;
    // By tile id: how many tiles with an enemy unit lie within the reach of a threat (none, one
    // or more), and the one; a record with a strength lies within the surroundings' reach (set by
    // the workers setting the records).
    std::vector<std::uint8_t> threatened;
    std::vector<const Tile*> threatSources;
    // By tile id: land the player has not explored lies within the exploration's reach; empty
    // while unexplored land is the most of the map, when every tile is walked.
    std::vector<std::uint8_t> unexploredNear;
    std::unique_ptr<std::atomic<bool>[]> strengthNear;
    std::size_t strengthNearSize = 0;
    // By tile id: the strengths of the record of each explored tile, as the workers setting the
    // records leave them (each writes only its own tiles'); -0.0 elsewhere. The surroundings add
    // them up from here rather than from the records, which are far larger, and without asking
    // whether the player explored each tile: -0.0 is the one number whose addition leaves every
    // sum as it was, so adding an unexplored tile's is the same as passing it over.
    mutable std::vector<Strengths> strengths;
    // A bit per grid cell, row by row, a row in whole words: the explored tile's record holds a
    // strength (set with strengths, by the workers setting the records). Where strengths are few,
    // the sums around a tile add only these, found a row at a time, and skip the rest: every
    // strength skipped is a zero, which leaves a sum that does not start at -0.0 as it was.
    std::unique_ptr<std::atomic<std::uint64_t>[]> strengthBits;
    std::size_t strengthBitsSize = 0;
    // The same for the tiles with an enemy unit standing on them, set by begin: the threat to a
    // tile within reach of several asks only those.
    std::vector<std::uint64_t> enemyBits;
    std::uint32_t gridWidth = 0;
    std::uint32_t gridHeight = 0;
    std::uint32_t rowWords = 0;
    std::array<Pattern, 2> patterns{};
    // How far apart in id two tiles within the surroundings' reach of each other can be.
    std::uint32_t reachSpan = 0;
    bool gatesAllowed = false;
    bool isMorvrins = false;
    bool gateFaction = false;
    bool gateUnlocked = false;
};

} // namespace ai
} // namespace brennix::world
