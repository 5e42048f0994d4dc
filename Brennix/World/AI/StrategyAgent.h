#pragma once

#include "Brennix/World/AI/PlayerAgent.h"
#include "Brennix/World/AI/ThreatSources.h"
#include "Brennix/World/AI/TileRecordPass.h"
#include "Brennix/World/AI/UnitStrengths.h"
#include "Brennix/World/AI/WorkSpan.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace brennix::world {
class Tile;
}

namespace brennix::world::ai {

// Refreshes each computer player's strategy first in every pass, so that the agents after it
// score with this pass's weights and tile records. A player's update reads only its own
// buildings' switches and writes only its own strategy and switches, so the workers share it
// while processing: they first set the players up (the cities' strategies, which switch the
// player's buildings on and off, then the weights, the room for the records and the list of
// explored tiles), one player each at a time,
// then take ranges of tiles: a player's tile records, the bulk of the work (a player that has
// explored the whole map has one per tile), and their surroundings, each range of which starts
// once the records it reads are set: those of its own range and of the ranges beside it. A
// player's surroundings wait only for its own records, never for the other players'. Whoever
// sets a player's last record goes on with the steps that need the records but not their
// surroundings (the claims of its units under way and its main enemy) while the others set the
// surroundings; each surroundings range also lists its city sites and the tiles that need
// attention. Whoever completes the last of these runs the rest of the player's update (the front,
// the cities' tile lists, the tile lists joined in range order, the deploy tiles), which is thus
// short. Every record depends only on its own tile and the world, and each step writes what no
// other step of the player reads meanwhile, so the outcome never depends on which worker takes
// what.
//
// The thread that gathers holds the players' strategy mutexes from gathering until every range
// is done, and its finish waits for that: finish must run on that thread as well (the driver's
// first worker runs both). Finish needs no other worker's processing to have ended.
class StrategyAgent : public PlayerAgent {
public:
    using PlayerAgent::PlayerAgent;

    void gather() override;
    void process(unsigned thread) override;
    void finish(unsigned thread) override;
    void reset() override;
    bool finishWaitsForProcessing() const override { return false; }

    // The most tiles in one range of a player's records (256).
    void setRangeSize(std::size_t size) { rangeSize = size > 0 ? size : 1; }

protected:
    // The rest of the player's update once its tile records, their surroundings, its claims and
    // its main enemy are set: the front, the cities' tile lists, the tile lists and the deploy
    // tiles.
    void processPlayer(unsigned thread, Player& player) override;

private:
    // One player's share of the pass. Its ranges are counted once it is set up. Each player's
    // counters have a cache line of their own: the workers of other players do not disturb them.
    struct alignas(64) PlayerWork {
        static constexpr std::size_t notSetUp = static_cast<std::size_t>(-1);

        std::atomic<std::size_t> ranges{notSetUp};
        // By range: its records are set (well or not); its surroundings are taken.
        std::unique_ptr<std::atomic<bool>[]> recordsSet;
        std::unique_ptr<std::atomic<bool>[]> surroundingsTaken;
        // The ranges cut into a lane of neighbouring ranges per worker. A worker sets the records
        // of its own lane from its front, in order, then takes what is left of the others' from
        // their back, so that the lane's owner and a helper each go on from where they left off:
        // the tiles around a range, and the yields a worker's cache keeps of them, serve its next
        // range as well. The surroundings of a lane's ranges are taken in the same order of
        // lanes, each range once the records it reads are set, whichever others still wait.
        struct alignas(64) Lane {
            // The records not yet taken.
            WorkSpan records;
            // No range of the lane before this one has surroundings left to take.
            std::atomic<std::size_t> surroundingsFrom{0};
            std::size_t end = 0;
        };
        std::unique_ptr<Lane[]> lanes;
        std::size_t laneCount = 0;
        // The ranges of records taken, and of surroundings.
        std::atomic<std::size_t> nextRecords{0};
        std::atomic<std::size_t> surroundingsTakenCount{0};
        // The ranges whose records are still to be set.
        std::atomic<std::size_t> recordsLeft{0};
        // The ranges whose surroundings are still to be set, and the step after the records.
        std::atomic<std::size_t> stepsLeft{0};
    };
    // The tiles of one surroundings range that go on the player's lists.
    struct RangeLists {
        std::vector<Tile*> sites;
        std::vector<Tile*> interest;
    };
    // Each worker's yields of the player whose records it set last in this pass.
    struct YieldCache {
        const Player* player = nullptr;
        std::vector<double> yields;
    };

    // The weights, the room for the records and the explored list of the player; counts its
    // ranges, none when it fails.
    void setUp(std::size_t player);
    void setRecords(unsigned thread, std::size_t player, std::size_t range);
    void setSurroundings(std::size_t player, std::size_t range);
    // The surroundings of the range may be set: the records they read are.
    bool canSetSurroundings(std::size_t player, std::size_t range) const;
    // The claims and the main enemy, once the player's records are all set.
    void afterRecords(std::size_t player);
    // One of the player's steps after its records ended well: the last one runs its update.
    void completeStep(unsigned thread, std::size_t player);
    // One of the player's steps after its records ended, well or not.
    void settleStep();
    // Takes and works one range of the player: of its records, or of their surroundings once the
    // records they read are set. False when the player has none to take now.
    bool takeRange(std::size_t player, unsigned thread, const std::function<void()>& keepFailure);
    // A range of the player's records, its own lane's first; the count of ranges when none is left.
    std::size_t takeRecords(std::size_t player, unsigned thread);
    // A range of the player's surroundings whose records are set, its own lane's first; the count
    // of ranges when none is ready.
    std::size_t takeSurroundings(std::size_t player, unsigned thread);
    // Every range of the player is taken (none when it failed to set up).
    bool isTaken(std::size_t player) const;
    void releaseLocks();
    // Keeps the room of the passes' lists for the next pass, and drops the passes.
    void keepRooms();
    // A player is set up, or a range of its records is set: wakes the workers waiting for either.
    void announceProgress();
    // Reads the map's facts with the other workers, a part of the tile slots at a time, and
    // returns once every part is read and the cities' marks are made.
    void readSiteFacts(const std::function<void()>& keepFailure);

    std::size_t rangeSize = 256;
    // What the units threaten, shared by every player's pass.
    ThreatSources threats;
    // What the city sites ask of the map, learnt once a pass for every player's pass: by all the
    // workers before any player is set up (gathering, on one worker, would hold up the others).
    CitySiteSurvey::MapFacts siteFacts;
    static constexpr std::size_t factSlotsPerPart = 256;
    std::size_t factParts = 0;
    std::atomic<std::size_t> nextFactPart{0};
    std::atomic<std::size_t> factPartsRead{0};
    std::atomic<bool> factsRead{false};
    // The units' strengths, shared by every player's pass.
    UnitStrengths strengths;
    std::vector<TileRecordPass> passes;
    // The room of the last pass's lists, by player (a player keeps its place from pass to pass).
    std::vector<TileRecordPass::Room> rooms;
    // By player, then by range (kept between passes for their room).
    std::vector<std::vector<RangeLists>> lists;
    // By player, then by range: the ranges [first, last) whose records its surroundings read.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> readRanges;
    std::unique_ptr<PlayerWork[]> work;
    std::atomic<std::size_t> nextSetUp{0};
    // The players' steps after their records (a step per surroundings range and one more) that
    // ended, well or not.
    std::atomic<std::size_t> stepsSettled{0};
    // Counts the set-ups and the players whose records are all set, in this pass and before.
    std::atomic<std::uint32_t> progress{0};
    std::vector<YieldCache> yieldCaches;
    std::vector<std::unique_lock<std::mutex>> locks;
    std::thread::id gatherer;
};

} // namespace brennix::world::ai
