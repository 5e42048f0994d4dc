#include "Brennix/World/AI/StrategyAgent.h"

#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/City.h"
#include "Brennix/World/CityStrategy.h"
#include "Brennix/World/Player.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace brennix::world::ai {

void StrategyAgent::gather()
{
    PlayerAgent::gather();
    const std::vector<Player*>& players = getPlayers();
    for (Player* player : players) {
        player->getStrategy().updateCityStrategies();
    }
    passes.clear();
    passes.reserve(players.size());
    ranges.clear();
    rangesLeft = std::make_unique<std::atomic<std::size_t>[]>(players.size());
    gatherer = std::this_thread::get_id();
    try {
        for (std::size_t index = 0; index < players.size(); ++index) {
            PlayerStrategy& strategy = players[index]->getStrategy();
            locks.emplace_back(strategy.getMutex());
            // Records for a map made since the last pass; kept records keep their values.
            strategy.resizeTileData();
            strategy.updateWeights();
            const std::size_t count = passes.emplace_back(strategy).begin();
            // At least one range, so that the player's update is completed even without records.
            std::size_t left = 0;
            for (std::size_t first = 0; first < count || left == 0; first += rangeSize) {
                ranges.push_back(Range{index, first, std::min(count, first + rangeSize)});
                ++left;
            }
            rangesLeft[index].store(left, std::memory_order_relaxed);
        }
    } catch (...) {
        releaseLocks();
        ranges.clear();
        throw;
    }
    nextRecords.store(0, std::memory_order_relaxed);
    nextSurroundings.store(0, std::memory_order_relaxed);
    rangesSettled.store(0, std::memory_order_relaxed);
    yieldCaches.resize(getAI().getWorkerCount());
    for (YieldCache& cache : yieldCaches) {
        cache.player = nullptr;
    }
}

void StrategyAgent::process(unsigned thread)
{
    FERUN_ASSERT(thread < yieldCaches.size() || ranges.empty());
    for (;;) {
        const std::size_t index = nextRecords.fetch_add(1, std::memory_order_relaxed);
        if (index >= ranges.size()) {
            return;
        }
        const Range& range = ranges[index];
        YieldCache& cache = yieldCaches[thread];
        const Player* player = getPlayers()[range.player];
        if (cache.player != player) {
            cache.player = player;
            std::fill(cache.yields.begin(), cache.yields.end(), std::numeric_limits<double>::quiet_NaN());
        }
        passes[range.player].setRecords(range.first, range.last, cache.yields);
    }
}

void StrategyAgent::finish(unsigned thread)
{
    // A range that fails does not stop the others: every range is taken, so the thread that
    // holds the mutexes never waits for a range nobody will take.
    std::exception_ptr failure;
    for (;;) {
        const std::size_t index = nextSurroundings.fetch_add(1, std::memory_order_relaxed);
        if (index >= ranges.size()) {
            break;
        }
        const Range& range = ranges[index];
        try {
            passes[range.player].setSurroundings(range.first, range.last);
            // Whoever completes the player's last range sees every other's records.
            if (rangesLeft[range.player].fetch_sub(1, std::memory_order_acq_rel) == 1) {
                passes[range.player].end();
                processPlayer(thread, *getPlayers()[range.player]);
            }
        } catch (...) {
            if (failure == nullptr) {
                failure = std::current_exception();
            }
        }
        rangesSettled.fetch_add(1, std::memory_order_acq_rel);
    }
    if (std::this_thread::get_id() == gatherer) {
        // The others are on their last ranges: the mutexes are let go once those are done.
        while (rangesSettled.load(std::memory_order_acquire) < ranges.size()) {
            std::this_thread::yield();
        }
        releaseLocks();
    }
    if (failure != nullptr) {
        std::rethrow_exception(failure);
    }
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
    ranges.clear();
}

} // namespace brennix::world::ai
