#pragma once

#include "Brennix/World/AI/PlayerAgent.h"
#include "Brennix/World/AI/TileRecordPass.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace brennix::world::ai {

// Refreshes each computer player's strategy first in every pass, so that the agents after it
// score with this pass's weights and tile records. The cities' strategies, which switch
// buildings on and off, are updated for every player while gathering, one player after another,
// and so are the players' weights, which read those switches. The tile records, the bulk of the
// work (a player that has explored the whole map has one per tile), are shared among the workers
// in ranges of tiles: the records while processing, their surroundings while finishing; whoever
// completes a player's last range runs the rest of its update. Every record depends only on its
// own tile and the world, so the outcome never depends on which worker takes which range.
//
// The thread that gathers holds the players' strategy mutexes from gathering until every range
// is done, and its finish waits for that: finish must run on that thread as well (the driver's
// first worker runs both).
class StrategyAgent : public PlayerAgent {
public:
    using PlayerAgent::PlayerAgent;

    void gather() override;
    void process(unsigned thread) override;
    void finish(unsigned thread) override;
    void reset() override;

    // The most tiles in one range of a player's records (256).
    void setRangeSize(std::size_t size) { rangeSize = size > 0 ? size : 1; }

protected:
    // The rest of the player's update once its tile records are complete: the main enemy, the
    // front, the cities' tile lists and the tile lists.
    void processPlayer(unsigned thread, Player& player) override;

private:
    struct Range {
        std::size_t player = 0;
        std::size_t first = 0;
        std::size_t last = 0;
    };
    // Each worker's yields of the player whose records it set last in this pass.
    struct YieldCache {
        const Player* player = nullptr;
        std::vector<double> yields;
    };

    void releaseLocks();

    std::size_t rangeSize = 256;
    std::vector<TileRecordPass> passes;
    std::vector<Range> ranges;
    // Per player, the ranges whose surroundings are still to be set.
    std::unique_ptr<std::atomic<std::size_t>[]> rangesLeft;
    std::atomic<std::size_t> nextRecords{0};
    std::atomic<std::size_t> nextSurroundings{0};
    // Ranges whose surroundings step ended, well or not.
    std::atomic<std::size_t> rangesSettled{0};
    std::vector<YieldCache> yieldCaches;
    std::vector<std::unique_lock<std::mutex>> locks;
    std::thread::id gatherer;
};

} // namespace brennix::world::ai
