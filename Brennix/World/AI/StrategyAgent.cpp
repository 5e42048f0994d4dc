#include "Brennix/World/AI/StrategyAgent.h"

#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/AI/CityStrategy.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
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
    keepRooms();
    passes.reserve(players.size());
    lists.resize(players.size());
    readRanges.resize(players.size());
    threats.reset(getWorld().getTileManager());
    strengths.reset(getWorld().getUnitManager());
    const TileManager& tiles = getWorld().getTileManager();
    factParts = (tiles.getAllocatedSize() + factSlotsPerPart - 1) / factSlotsPerPart;
    siteFacts.prepare(tiles, factParts);
    nextFactPart.store(0, std::memory_order_relaxed);
    factPartsRead.store(0, std::memory_order_relaxed);
    factsRead.store(factParts == 0, std::memory_order_relaxed);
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
            const std::size_t index = passes.size();
            passes.emplace_back(strategy, index < rooms.size() ? std::move(rooms[index]) : TileRecordPass::Room{}, &threats,
                                &siteFacts);
        }
    } catch (...) {
        releaseLocks();
        throw;
    }
    work = std::move(shares);
    nextSetUp.store(0, std::memory_order_relaxed);
    stepsSettled.store(0, std::memory_order_relaxed);
}

void StrategyAgent::setUp(std::size_t player)
{
    PlayerWork& share = work[player];
    try {
        PlayerStrategy& strategy = getPlayers()[player]->getStrategy();
        // The cities' strategies first: they switch the player's buildings, which its weights
        // and records read. They read and switch only the player's own, so the players' set-ups
        // run side by side; a player's cities are updated in order, on the worker setting it up.
        strategy.updateCityStrategies();
        // Records for a map made since the last pass; kept records keep their values. A map is
        // made or loaded only with the driver's initialize, which fits every player's records to
        // it, so records that fit the map are not walked again, as in the one-player update: the
        // walk takes about 0.1 ms a player on the largest map, and the largest player's set-up
        // holds up all of its ranges.
        if (strategy.getTileDataCount() != getWorld().getTileManager().getAllocatedSize()) {
            strategy.resizeTileData();
        }
        strategy.updateWeights();
        const std::size_t count = passes[player].begin();
        // At least one range, so that the player's update is completed even without records.
        const std::size_t ranges = std::max<std::size_t>(1, (count + rangeSize - 1) / rangeSize);
        lists[player].resize(ranges);
        std::vector<std::pair<std::size_t, std::size_t>>& reads = readRanges[player];
        reads.resize(ranges);
        for (std::size_t range = 0; range < ranges; ++range) {
            const auto [first, last] = passes[player].getRecordsRead(range * rangeSize, (range + 1) * rangeSize);
            reads[range] = {first / rangeSize, std::max(range + 1, (last + rangeSize - 1) / rangeSize)};
        }
        share.recordsSet = std::make_unique<std::atomic<bool>[]>(ranges);
        share.surroundingsTaken = std::make_unique<std::atomic<bool>[]>(ranges);
        const std::size_t laneCount = std::min(ranges, std::max<std::size_t>(1, getAI().getWorkerCount()));
        share.lanes = std::make_unique<PlayerWork::Lane[]>(laneCount);
        for (std::size_t lane = 0; lane < laneCount; ++lane) {
            const std::uint64_t front = lane * ranges / laneCount;
            const std::uint64_t back = (lane + 1) * ranges / laneCount;
            share.lanes[lane].records.set(front, back);
            share.lanes[lane].surroundingsFrom.store(front, std::memory_order_relaxed);
            share.lanes[lane].end = back;
        }
        share.laneCount = laneCount;
        share.stepsLeft.store(ranges + 1, std::memory_order_relaxed);
        share.recordsLeft.store(ranges, std::memory_order_relaxed);
        share.ranges.store(ranges, std::memory_order_release);
    } catch (...) {
        // Nothing more of this player's update runs in this pass.
        share.ranges.store(0, std::memory_order_release);
        throw;
    }
}

std::size_t StrategyAgent::takeRecords(std::size_t player, unsigned thread)
{
    PlayerWork& share = work[player];
    const std::size_t ranges = share.ranges.load(std::memory_order_relaxed);
    for (std::size_t step = 0; step < share.laneCount && share.nextRecords.load(std::memory_order_relaxed) < ranges;
         ++step) {
        std::size_t taken = 0;
        if (share.lanes[(thread + step) % share.laneCount].records.take(step == 0, taken)) {
            share.nextRecords.fetch_add(1, std::memory_order_relaxed);
            return taken;
        }
    }
    return ranges;
}

std::size_t StrategyAgent::takeSurroundings(std::size_t player, unsigned thread)
{
    PlayerWork& share = work[player];
    const std::size_t ranges = share.ranges.load(std::memory_order_relaxed);
    for (std::size_t step = 0;
         step < share.laneCount && share.surroundingsTakenCount.load(std::memory_order_relaxed) < ranges; ++step) {
        PlayerWork::Lane& lane = share.lanes[(thread + step) % share.laneCount];
        std::size_t from = lane.surroundingsFrom.load(std::memory_order_relaxed);
        bool leading = true;
        for (std::size_t range = from; range < lane.end; ++range) {
            if (share.surroundingsTaken[range].load(std::memory_order_relaxed)) {
                // Those taken at the lane's start are passed over by later looks as well, unless
                // another worker moved the start meanwhile.
                leading = leading &&
                          lane.surroundingsFrom.compare_exchange_strong(from, range + 1, std::memory_order_relaxed);
                from = range + 1;
                continue;
            }
            leading = false;
            if (canSetSurroundings(player, range) &&
                !share.surroundingsTaken[range].exchange(true, std::memory_order_relaxed)) {
                // A worker that found nothing to take sleeps while some player still has a range
                // left: taking a player's last one is progress too, or such a worker, having
                // looked just before, would sleep on after every range is gone.
                if (share.surroundingsTakenCount.fetch_add(1, std::memory_order_relaxed) + 1 == ranges) {
                    announceProgress();
                }
                return range;
            }
        }
    }
    return ranges;
}

bool StrategyAgent::takeRange(std::size_t player, unsigned thread, const std::function<void()>& keepFailure)
{
    PlayerWork& share = work[player];
    const std::size_t ranges = share.ranges.load(std::memory_order_acquire);
    if (ranges == PlayerWork::notSetUp) {
        return false;
    }
    if (const std::size_t range = takeRecords(player, thread); range < ranges) {
        try {
            setRecords(thread, player, range);
        } catch (...) {
            keepFailure();
        }
        // Set, well or not: the surroundings around this range may start; the last one then
        // takes the step that needs only the records.
        share.recordsSet[range].store(true, std::memory_order_release);
        announceProgress();
        if (share.recordsLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            try {
                afterRecords(player);
                completeStep(thread, player);
            } catch (...) {
                keepFailure();
            }
            settleStep();
        }
        return true;
    }
    // The surroundings read the records around each tile: a range is taken once those are set.
    const std::size_t range = takeSurroundings(player, thread);
    if (range >= ranges) {
        return false;
    }
    try {
        setSurroundings(player, range);
        completeStep(thread, player);
    } catch (...) {
        keepFailure();
    }
    settleStep();
    return true;
}

bool StrategyAgent::canSetSurroundings(std::size_t player, std::size_t range) const
{
    const PlayerWork& share = work[player];
    const auto [first, last] = readRanges[player][range];
    for (std::size_t read = first; read < last; ++read) {
        if (!share.recordsSet[read].load(std::memory_order_acquire)) {
            return false;
        }
    }
    return true;
}

bool StrategyAgent::isTaken(std::size_t player) const
{
    const PlayerWork& share = work[player];
    const std::size_t ranges = share.ranges.load(std::memory_order_acquire);
    return ranges != PlayerWork::notSetUp && share.surroundingsTakenCount.load(std::memory_order_relaxed) >= ranges;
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
    readSiteFacts(keepFailure);
    const UnitStrengths::Scope strengthsRead(strengths);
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
    // records, then its surroundings, each range once the records it reads are set. The largest
    // players' work thus starts early, and the players completed last, whose updates end the
    // stage, are small. A worker leaves when every range is taken, and sleeps meanwhile only when
    // all that is left waits for a set-up or a record another worker is still making, until one of
    // those ends.
    for (;;) {
        // Read before looking, so that a set-up or a range of records completed meanwhile ends
        // the wait below at once.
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

void StrategyAgent::readSiteFacts(const std::function<void()>& keepFailure)
{
    const TileManager& tiles = getWorld().getTileManager();
    for (;;) {
        const std::size_t part = nextFactPart.fetch_add(1, std::memory_order_relaxed);
        if (part >= factParts) {
            break;
        }
        // A part that fails counts as read, so that nobody waits for it; the pass then fails.
        try {
            siteFacts.readSlots(tiles, part * factSlotsPerPart, (part + 1) * factSlotsPerPart, part);
        } catch (...) {
            keepFailure();
        }
        // Whoever reads the last part sees every other's, and marks the cities.
        if (factPartsRead.fetch_add(1, std::memory_order_acq_rel) + 1 == factParts) {
            try {
                siteFacts.markCities(tiles);
            } catch (...) {
                keepFailure();
            }
            factsRead.store(true, std::memory_order_release);
            factsRead.notify_all();
        }
    }
    factsRead.wait(false, std::memory_order_acquire);
}

void StrategyAgent::announceProgress()
{
    progress.fetch_add(1, std::memory_order_acq_rel);
    progress.notify_all();
}

void StrategyAgent::setSurroundings(std::size_t player, std::size_t range)
{
    const std::size_t first = range * rangeSize;
    const std::size_t last = first + rangeSize;
    passes[player].setSurroundings(first, last);
    RangeLists& found = lists[player][range];
    found.sites.clear();
    found.interest.clear();
    passes[player].collectTileLists(first, last, found.sites, found.interest);
}

void StrategyAgent::afterRecords(std::size_t player)
{
    passes[player].end();
    getPlayers()[player]->getStrategy().updateMainEnemy();
}

void StrategyAgent::completeStep(unsigned thread, std::size_t player)
{
    // Whoever completes the player's last step sees what every other step set.
    if (work[player].stepsLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        processPlayer(thread, *getPlayers()[player]);
    }
}

void StrategyAgent::settleStep()
{
    stepsSettled.fetch_add(1, std::memory_order_acq_rel);
    stepsSettled.notify_all();
}

void StrategyAgent::finish(unsigned)
{
    if (work == nullptr || std::this_thread::get_id() != gatherer) {
        return;
    }
    // Every range is taken; the others are on their last steps: the mutexes are let go once
    // those are done. A player that was set up has a step per range and one after its records.
    std::size_t total = 0;
    for (std::size_t player = 0; player < getPlayers().size(); ++player) {
        const std::size_t ranges = work[player].ranges.load(std::memory_order_acquire);
        total += ranges > 0 ? ranges + 1 : 0;
    }
    for (std::size_t settled = stepsSettled.load(std::memory_order_acquire); settled < total;
         settled = stepsSettled.load(std::memory_order_acquire)) {
        stepsSettled.wait(settled, std::memory_order_acquire);
    }
    releaseLocks();
}

void StrategyAgent::processPlayer(unsigned, Player& player)
{
    const std::vector<Player*>& players = getPlayers();
    const auto index = static_cast<std::size_t>(std::find(players.begin(), players.end(), &player) - players.begin());
    FERUN_ASSERT(index < players.size());
    PlayerStrategy& strategy = player.getStrategy();
    strategy.updateFront();
    for (City* city : player.getCities()) {
        city->getStrategy().updateTiles();
    }
    // In range order, as one walk over the listed tiles finds them.
    std::vector<Tile*> sites;
    std::vector<Tile*> interest;
    const std::size_t ranges = work[index].ranges.load(std::memory_order_relaxed);
    for (std::size_t range = 0; range < ranges; ++range) {
        const RangeLists& found = lists[index][range];
        sites.insert(sites.end(), found.sites.begin(), found.sites.end());
        interest.insert(interest.end(), found.interest.begin(), found.interest.end());
    }
    strategy.setCitySites(std::move(sites));
    strategy.setInterestTiles(std::move(interest));
    TileRecordPass::updateDeployTiles(strategy);
}

void StrategyAgent::releaseLocks()
{
    for (std::unique_lock<std::mutex>& lock : locks) {
        lock.unlock();
    }
    locks.clear();
}

void StrategyAgent::keepRooms()
{
    if (passes.empty()) {
        return;
    }
    rooms.clear();
    for (TileRecordPass& pass : passes) {
        rooms.push_back(pass.takeRoom());
    }
    passes.clear();
}

void StrategyAgent::reset()
{
    PlayerAgent::reset();
    keepRooms();
    work.reset();
}

} // namespace brennix::world::ai
