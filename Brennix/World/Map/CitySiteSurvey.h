#pragma once

#include "Brennix/World/Map/TileYieldTerms.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace ferun::core {
class ThreadPool;
}

namespace brennix::world {

class Player;
class Tile;
class TileManager;

// Scores tiles as sites for a new city of one player. A site needs ground fit for the faction,
// no city within two steps and no city centre within four, at least seven high tiles and a
// deposit among the known tiles within two steps, and two free building slots; its score is the
// mean yield around it, the centre weighing ten, the first ring one and the second three
// quarters.
//
// A survey of the whole map learns, on the pool's workers, every tile's ground, deposit,
// knowledge and the ids of the tiles within two steps, and marks the tiles near a city from the
// cities' side. Scoring every site then reads its neighbours' facts by id instead of walking
// each neighbour's features and city again. Without it every fact is read off the tiles as a
// site asks. Either way each tile's yield is worked out once per survey.
//
// Holds pointers into the map: a survey lives within one pass over an unchanging map.
class CitySiteSurvey {
private:
    // The tiles within two steps of a tile, by id, the direct neighbours first: a hex map has
    // at most 6 and 12.
    static constexpr std::size_t ringCapacity = 18;
    struct Ring {
        std::array<std::uint32_t, ringCapacity> ids{};
        std::uint8_t adjacent = 0;
        std::uint8_t size = 0;
    };

public:
    // What a survey asks of the tiles that is the same for every player (height, deposit, wire
    // weed, the cities near), learnt once for the surveys of many players over a map that does
    // not change meanwhile: one pass of the computer players asks it of every explored tile of
    // each player, and the tiles around every site again.
    struct MapFacts {
        // Learns every tile's facts anew.
        void read(const TileManager& tiles);
        // The same in steps, for the threads of a pass: prepare on one thread, then readSlots
        // over the slots [first, last) of each part, on any threads (each part on one; what it
        // writes belongs to its own slots and part), then markCities on one thread once every
        // slot is read. The parts are numbered below the count given to prepare.
        void prepare(const TileManager& tiles, std::size_t parts);
        void readSlots(const TileManager& tiles, std::size_t first, std::size_t last, std::size_t part);
        void markCities(const TileManager& tiles);

        // By tile id.
        std::vector<std::uint8_t> facts;
        std::vector<std::uint32_t> levels;
        // By tile id, for the computer players' tile records, which ask it of every explored
        // tile: the tile is high and holds a feature still to explore (Tile::isExplorable).
        std::vector<std::uint8_t> explorable;
        // By tile id, kept from one read to the next while the map keeps its modifier stamps:
        // the folds of each high tile that read only what the stamp follows (Tile::isFoldShared),
        // under the stamp they were folded at, so that only the tiles stamped since are folded
        // again. Every survey over these facts weighs the yield terms for its player and reads
        // the building slots and the ring instead of walking the tile's modifiers and neighbours
        // once per player and pass.
        struct KeptFolds {
            std::uint64_t stamp = 0;
            bool yieldsShared = false;
            bool slotsShared = false;
            std::uint32_t slots = 0;
            TileYieldTerms yields;
            // The tiles within two steps, which only a new linking of the map (that stamps every
            // tile anew) changes.
            Ring ring;
        };
        std::vector<KeptFolds> folds;

    private:
        // One tile's own facts and kept folds, under its id; a tile with a city is listed for
        // markCities, which makes the marks around it.
        void readTile(const TileManager& tiles, const Tile& tile, std::vector<const Tile*>& cities);
        void mark(const std::vector<Tile*>& around, std::uint8_t fact);

        // By part: the tiles off the map's edge with a city, and the tiles found in a slot
        // other than their own id's, read whole by markCities.
        std::vector<std::vector<const Tile*>> cityTiles;
        std::vector<std::vector<const Tile*>> strays;
    };

    // Reads the tiles as sites ask. With yields (by tile id, NaN where not yet known), each
    // tile's yield is kept there for whoever scores with the same vector.
    CitySiteSurvey(Player& player, std::vector<double>* yields);
    // The same, reading what does not depend on the player from the map's facts (unless null),
    // which outlive the survey.
    CitySiteSurvey(Player& player, std::vector<double>* yields, const MapFacts* map);
    // Surveys every tile of the map first, on the pool's workers.
    CitySiteSurvey(Player& player, const TileManager& tiles, ferun::core::ThreadPool& pool);

    // 0 when the tile is no site.
    double score(const Tile& site);
    // The same, telling whether the tile was refused by the tests that read only the tiles within
    // four steps (heights, deposits, wire weed, tombs, the unit on it, cities and centres) and
    // which of them the player explored, with the player's faction; false for a site scored and
    // for one refused only by its building slots, whose modifiers may ask about the player.
    double score(const Tile& site, bool& refusedByTiles);
    // Of a survey of the map: the score of every site the player has explored, by tile id (0 for
    // every other tile), each the figure score gives. The sites are tested, the yields they need
    // worked out and the sites scored on the pool's workers, each tile by the worker of its
    // block, so no two workers write one entry.
    std::vector<double> scoreExplored();

private:
    // What a site asks of each tile around it, one bit each.
    enum Fact : std::uint8_t {
        high = 1,
        deposit = 2,
        wireWeed = 4,
        // Explored by the player, or the world is not live yet.
        known = 8,
        explored = 16,
        cityWithinTwo = 32,
        centreWithinFour = 64,
    };
    enum class GroundRule : std::uint8_t { tomb, gate, rough };
    static Ring readRing(const Tile& tile);
    // The tile's own facts, without the marks of cities near it.
    std::uint8_t readFacts(const Tile& tile) const;
    // The ring of a surveyed map, or else the one read into the buffer.
    const Ring& getRing(const Tile& tile, Ring& buffer) const;
    const Tile& getTile(std::uint32_t id) const;
    bool has(std::uint32_t id, Fact fact) const;
    std::uint32_t getLevel(std::uint32_t id) const;
    bool isGroundFit(const Tile& site, const Ring& ring) const;
    bool isNearCity(const Tile& site) const;
    // Off the map's edge by three steps, high, and no city's.
    static bool isOpen(const Tile& site);
    // Every test but the yields.
    bool qualifies(const Tile& site, const Ring& ring) const;
    // Every test but the building slots and the yields.
    bool qualifiesByTiles(const Tile& site, const Ring& ring) const;
    bool hasFreeSlots(const Tile& site) const;
    // The weighted mean of the yields around a site that qualifies.
    template <typename YieldOf>
    double sumYields(const Tile& site, const Ring& ring, YieldOf yieldOf);
    double getYield(std::uint32_t id);
    // The tile's yield for the player, weighed from the map's kept terms where it has them.
    double readYield(std::uint32_t id);
    // What a tile the player has not explored is guessed to yield, looked up at the first one.
    double getUnknownYield();
    // body(id, tile) for every tile, in blocks of consecutive ids on the pool's workers.
    template <typename Body>
    void forEachTile(const Body& body) const;

    Player& player;
    const TileManager& tiles;
    ferun::core::ThreadPool* pool = nullptr;
    bool live;
    GroundRule rule;
    std::vector<double>* yields;
    const MapFacts* map = nullptr;
    std::vector<double> ownYields;
    std::once_flag unknownLooked;
    // The player's weighing of the map's kept yield terms, looked up at the first.
    std::optional<TileYieldTerms::Weighing> weighing;
    double unknown = 0.0;
    // Empty without a survey of the map; by tile id otherwise.
    std::vector<const Tile*> tilesByID;
    std::vector<std::uint8_t> facts;
    std::vector<std::uint32_t> levels;
    std::vector<Ring> rings;
};

} // namespace brennix::world
