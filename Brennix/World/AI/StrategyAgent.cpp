#include "Brennix/World/AI/StrategyAgent.h"

#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/City.h"
#include "Brennix/World/CityStrategy.h"
#include "Brennix/World/Player.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>

namespace brennix::world::ai {

void StrategyAgent::gather()
{
    // Without a gathering that succeeded, the workers have nothing to do.
    work.reset();
    PlayerAgent::gather();
    const std::vector<Player*>& players = getPlayers();
    for (Player* player : players) {
        player->getStrategy().updateCityStrategies();
    }
    passes.clear();
    passes.reserve(players.size());
    auto shares = std::make_unique<PlayerWork[]>(players.size());
    yieldCaches.resize(getAI().getWorkerCount());
    for (YieldCache& cache : yieldCaches) {
        cache.player = nullptr;
    }
    gatherer = std::this_thread::get_id();
    try {
        for (Player* player : players) {
            PlayerStrategy& strategy = player->getStrategy();
            locks.emplace_back(strategy.getMutex());
            passes.emplace_back(strategy);
        }
    } catch (...) {
        releaseLocks();
        throw;
    }
    work = std::move(shares);
    nextSetUp.store(0, std::memory_order_relaxed);
    rangesSettled.store(0, std::memory_order_relaxed);
}

void StrategyAgent::setUp(std::size_t player)
{
    PlayerWork& share = work[player];
    try {
        PlayerStrategy& strategy = getPlayers()[player]->getStrategy();
        // Records for a map made since the last pass; kept records keep their values.
        strategy.resizeTileData();
        strategy.updateWeights();
        const std::size_t count = passes[player].begin();
        // At least one range, so that the player's update is completed even without records.
        const std::size_t ranges = std::max<std::size_t>(1, (count + rangeSize - 1) / rangeSize);
        share.rangesLeft.store(ranges, std::memory_order_relaxed);
        share.recordsLeft.store(ranges, std::memory_order_relaxed);
        share.ranges.store(ranges, std::memory_order_release);
    } catch (...) {
        // Nothing more of this player's update runs in this pass.
        share.ranges.store(0, std::memory_order_release);
        throw;
    }
}

bool StrategyAgent::takeRange(std::size_t player, unsigned thread, const std::function<void()>& keepFailure)
{
    PlayerWork& share = work[player];
    const std::size_t ranges = share.ranges.load(std::memory_order_acquire);
    if (ranges == PlayerWork::notSetUp) {
        return false;
    }
    if (share.nextRecords.load(std::memory_order_relaxed) < ranges) {
        const std::size_t range = share.nextRecords.fetch_add(1, std::memory_order_relaxed);
        if (range < ranges) {
            try {
                setRecords(thread, player, range);
            } catch (...) {
                keepFailure();
            }
            // Set, well or not: the surroundings read the records of this range; the last one
            // lets them start.
            if (share.recordsLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                announceProgress();
            }
            return true;
        }
    }
    // The surroundings read the records around each tile: they wait for all of the player's.
    if (share.recordsLeft.load(std::memory_order_acquire) != 0 ||
        share.nextSurroundings.load(std::memory_order_relaxed) >= ranges) {
        return false;
    }
    const std::size_t range = share.nextSurroundings.fetch_add(1, std::memory_order_relaxed);
    if (range >= ranges) {
        return false;
    }
    try {
        setSurroundings(thread, player, range);
    } catch (...) {
        keepFailure();
    }
    rangesSettled.fetch_add(1, std::memory_order_acq_rel);
    rangesSettled.notify_all();
    return true;
}

bool StrategyAgent::isTaken(std::size_t player) const
{
    const PlayerWork& share = work[player];
    const std::size_t ranges = share.ranges.load(std::memory_order_acquire);
    return ranges != PlayerWork::notSetUp && share.nextSurroundings.load(std::memory_order_relaxed) >= ranges;
}

void StrategyAgent::setRecords(unsigned thread, std::size_t player, std::size_t range)
{
    FERUN_ASSERT(thread < yieldCaches.size());
    YieldCache& cache = yieldCaches[thread];
    const Player* owner = getPlayers()[player];
    if (cache.player != owner) {
        cache.player = owner;
        std::fill(cache.yields.begin(), cache.yields.end(), std::numeric_limits<double>::quiet_NaN());
    }
    passes[player].setRecords(range * rangeSize, (range + 1) * rangeSize, cache.yields);
}

void StrategyAgent::process(unsigned thread)
{
    // A failing step does not stop the others: every player is set up and every range taken, so
    // no worker waits for a set-up or a range nobody will make.
    std::exception_ptr failure;
    const std::function<void()> keepFailure = [&failure] {
        if (failure == nullptr) {
            failure = std::current_exception();
        }
    };
    if (work == nullptr) {
        return;
    }
    const std::size_t players = getPlayers().size();
    for (;;) {
        const std::size_t taken = nextSetUp.fetch_add(1, std::memory_order_relaxed);
        if (taken >= players) {
            break;
        }
        // The last first: players added late, such as the neutral one that sees the whole map,
        // tend to have the most ranges.
        try {
            setUp(players - 1 - taken);
        } catch (...) {
            keepFailure();
        }
        // Its ranges, or the lack of them, may be what another worker waits for.
        announceProgress();
    }
    // One range at a time, of the last player with one to take, as with the set-ups: its
    // records, then, once all of them are set, its surroundings. The largest players' work thus
    // starts early, and the players completed last, whose updates end the stage, are small. A
    // worker leaves when every range is taken, and sleeps meanwhile only when all that is left
    // waits for a set-up or a record another worker is still making, until one of those ends.
    for (;;) {
        // Read before looking, so that a set-up or a player's last record completed meanwhile
        // ends the wait below at once.
        const std::uint32_t seen = progress.load(std::memory_order_acquire);
        bool took = false;
        bool left = false;
        for (std::size_t player = players; player-- > 0 && !took;) {
            took = takeRange(player, thread, keepFailure);
            left = left || !isTaken(player);
        }
        if (!took) {
            if (!left) {
                break;
            }
            progress.wait(seen, std::memory_order_acquire);
        }
    }
    if (failure != nullptr) {
        std::rethrow_exception(failure);
    }
}

void StrategyAgent::announceProgress()
{
    progress.fetch_add(1, std::memory_order_acq_rel);
    progress.notify_all();
}

void StrategyAgent::setSurroundings(unsigned thread, std::size_t player, std::size_t range)
{
    passes[player].setSurroundings(range * rangeSize, (range + 1) * rangeSize);
    // Whoever completes the player's last range sees every other's records.
    if (work[player].rangesLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        passes[player].end();
        processPlayer(thread, *getPlayers()[player]);
    }
}

void StrategyAgent::finish(unsigned)
{
    if (work == nullptr || std::this_thread::get_id() != gatherer) {
        return;
    }
    // Every range is taken; the others are on their last ones: the mutexes are let go once those
    // are done.
    std::size_t total = 0;
    for (std::size_t player = 0; player < getPlayers().size(); ++player) {
        total += work[player].ranges.load(std::memory_order_acquire);
    }
    for (std::size_t settled = rangesSettled.load(std::memory_order_acquire); settled < total;
         settled = rangesSettled.load(std::memory_order_acquire)) {
        rangesSettled.wait(settled, std::memory_order_acquire);
    }
    releaseLocks();
}

void StrategyAgent::processPlayer(unsigned, Player& player)
{
    PlayerStrategy& strategy = player.getStrategy();
    strategy.updateMainEnemy();
    strategy.updateFront();
    for (City* city : player.getCities()) {
        city->getStrategy().updateTiles();
    }
    strategy.updateTileLists();
}

void StrategyAgent::releaseLocks()
{
    for (std::unique_lock<std::mutex>& lock : locks) {
        lock.unlock();
    }
    locks.clear();
}

void StrategyAgent::reset()
{
    PlayerAgent::reset();
    passes.clear();
    work.reset();
}

} // namespace brennix::world::ai
