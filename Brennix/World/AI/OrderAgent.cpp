#include "Brennix/World/AI/OrderAgent.h"

#include "Brennix/World/AI/AI.h"
#include "Brennix/World/AI/UnitScoreMemo.h"
#include "Brennix/World/AI/PlayerStrategy.h"
#include "Brennix/World/AI/TileData.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <exception>
#include <memory>

namespace brennix::world::ai {

namespace {

bool mayDecide(const Player* player) { return player != nullptr && player->isComputer() && player->canAct(); }

// Where the action a thread is offering for puts its targets; null outside a pass.
thread_local std::vector<OrderAgent::Candidate>* offeredTargets = nullptr;

} // namespace

bool OrderAgent::isOffered(const action::Action& action)
{
    return action.isEnabled() && !action.isExhausted() && !action.isLimitReached() && action.isUnlocked();
}

void OrderAgent::addOrder(action::Action* action, const Tile* target, bool taken)
{
    (offeredTargets != nullptr ? *offeredTargets : candidates).push_back(Candidate{taken ? takenScore : 0.0, action, target});
}

void OrderAgent::gather()
{
    World& world = getWorld();
    passSeed = getPassSeed();
    deciders.clear();
    forecasts.clear();

    world.getUnitManager().forEach([this](Unit& unit) {
        if (!unit.isDead() && mayDecide(&unit.getPlayer())) {
            deciders.push_back(Decider{&unit, &unit});
        }
    });

    world.getCityManager().forEach([this](City& city) {
        if (!mayDecide(city.findPlayer())) {
            return;
        }
        deciders.push_back(Decider{&city, nullptr});
        for (BuildingGroup* group : city.getBuildingGroups()) {
            // A group with work queued finishes it first.
            if (group != nullptr && group->getOrders().empty()) {
                deciders.push_back(Decider{group, nullptr});
            }
        }
    });

    world.getPlayerManager().forEach([this](Player& player) {
        if (mayDecide(&player)) {
            deciders.push_back(Decider{&player, nullptr});
        }
    });

    actorBlocks = (deciders.size() + actorBlockSize - 1) / actorBlockSize;
    if (offered.size() < actorBlocks) {
        offered.resize(actorBlocks);
    }
    nextOffer.store(0, std::memory_order_relaxed);
    offersDone.store(0, std::memory_order_relaxed);
    laidOut.store(false, std::memory_order_relaxed);
    if (actorBlocks == 0) {
        layOut();
    }
}

void OrderAgent::offer(const Decider& decider)
{
    if (decider.unit == nullptr) {
        Actor& actor = *decider.actor;
        actor.setAIOrderScore(0.0);
        for (action::Action* action : actor.getActions().getActions()) {
            if (action != nullptr && isOffered(*action)) {
                action->addOrders(*this);
            }
        }
        return;
    }
    Unit& unit = *decider.unit;
    // A unit busy building or training keeps at it; a capturable one is nobody's to move.
    if (const action::Action* current = unit.getCurrentOrder().findAction()) {
        if (current->getProductionCost(current->getModifierParameters()) > 0.0) {
            return;
        }
    }
    if (unit.isCapturable()) {
        return;
    }
    unit.setAIOrderScore(0.0);
    if (!(unit.getActionPointsMax() > 0.0)) {
        return;
    }
    const double actionPoints = unit.getActionPoints();
    const double movement = std::max(0.0, std::round(unit.getMovement()));
    const auto offerFiltered = [&](const action::Actions& actions) {
        for (action::Action* action : actions.getActions()) {
            if (action == nullptr || !isOffered(*action)) {
                continue;
            }
            if (actionPoints < action->getRequiredActionPoints(action->getModifierParameters()) ||
                movement < action->getRequiredMovement()) {
                continue;
            }
            action->addOrders(*this);
        }
    };
    offerFiltered(unit.getActions());
    for (const Item* item : unit.getItems().getSlots()) {
        if (item != nullptr) {
            offerFiltered(item->getActions());
        }
    }
}

void OrderAgent::process(unsigned)
{
    for (;;) {
        const std::size_t taken = nextOffer.fetch_add(1, std::memory_order_relaxed);
        if (taken >= actorBlocks) {
            return;
        }
        const std::size_t block = actorBlocks - 1 - taken;
        std::vector<Candidate>& targets = offered[block].targets;
        targets.clear();
        offeredTargets = &targets;
        std::exception_ptr failure;
        try {
            const std::size_t end = std::min(deciders.size(), (block + 1) * actorBlockSize);
            for (std::size_t index = block * actorBlockSize; index < end; ++index) {
                offer(deciders[index]);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        offeredTargets = nullptr;
        // Whoever completes the last block sees every other's targets. A block that failed
        // counts as done, so the workers waiting to score are let go; the pass is then dropped.
        if (offersDone.fetch_add(1, std::memory_order_acq_rel) + 1 == actorBlocks) {
            layOut();
        }
        if (failure != nullptr) {
            std::rethrow_exception(failure);
        }
    }
}

void OrderAgent::layOut()
{
    std::size_t total = candidates.size();
    for (std::size_t block = 0; block < actorBlocks; ++block) {
        total += offered[block].targets.size();
    }
    candidates.reserve(total);
    for (std::size_t block = 0; block < actorBlocks; ++block) {
        candidates.insert(candidates.end(), offered[block].targets.begin(), offered[block].targets.end());
    }
    // Blocks small enough that every worker gets a few, large enough that merging them back
    // takes few rounds; a block is a whole number of the chunks scored at a time.
    constexpr std::size_t scoredAtATime = 16;
    const std::size_t count = candidates.size();
    blockSize = std::max<std::size_t>(minimumBlockSize, count / (2 * getAI().getWorkerCount()) + 1);
    chunkSize = std::min(scoredAtATime, blockSize);
    blockSize = (blockSize + chunkSize - 1) / chunkSize * chunkSize;
    const std::size_t blocks = (count + blockSize - 1) / blockSize;
    chunksLeft = std::make_unique<std::atomic<std::size_t>[]>(blocks);
    for (std::size_t block = 0; block < blocks; ++block) {
        const std::size_t size = std::min(count, (block + 1) * blockSize) - block * blockSize;
        chunksLeft[block].store((size + chunkSize - 1) / chunkSize, std::memory_order_relaxed);
    }
    chunkCount = (count + chunkSize - 1) / chunkSize;
    laneCount = std::max<std::size_t>(1, std::min(chunkCount, getAI().getWorkerCount()));
    lanes = std::make_unique<Lane[]>(laneCount);
    for (std::size_t lane = 0; lane < laneCount; ++lane) {
        const std::uint64_t front = lane * chunkCount / laneCount;
        const std::uint64_t back = (lane + 1) * chunkCount / laneCount;
        lanes[lane].chunks.set(front, back);
    }
    blocksDone.store(0, std::memory_order_relaxed);
    laidOutCount = count;
    laidOut.store(true, std::memory_order_release);
    laidOut.notify_all();
}

namespace {

// Ends the scoring of one candidate however its score ends.
struct Scoring {
    explicit Scoring(std::uint64_t itemSeed) { Agent::beginScoring(itemSeed); }
    Scoring(const Scoring&) = delete;
    Scoring& operator=(const Scoring&) = delete;
    ~Scoring() { Agent::endScoring(); }
};

// Best first; the sorts and merges that use it keep equal scores in their order. An object, not
// a function: a sort handed a function's address calls through it for every comparison.
constexpr auto scoresHigher = [](const OrderAgent::Candidate& left, const OrderAgent::Candidate& right) {
    return left.score > right.score;
};

} // namespace

// The bits of a score above 0, read as an unsigned number, grow with it and are the same for equal
// scores, so a stable sort by one byte of them at a time, the lowest first, gives the stable sort's
// order; a byte that is the same in every score is passed over. A block holds tens of thousands of
// candidates late in a game, and a comparison sort of random scores guesses every other branch
// wrong.
void OrderAgent::sortBestFirst(std::vector<Candidate>::iterator first, std::vector<Candidate>::iterator last)
{
    const auto count = static_cast<std::size_t>(last - first);
    constexpr std::size_t fewest = 64;
    if (count < fewest) {
        std::stable_sort(first, last, scoresHigher);
        return;
    }
    constexpr std::size_t digits = sizeof(std::uint64_t);
    constexpr std::size_t buckets = 256;
    // The bits of a higher score read as a smaller number.
    const auto keyOf = [](const Candidate& candidate) { return ~std::bit_cast<std::uint64_t>(candidate.score); };
    std::array<std::array<std::size_t, buckets>, digits> counts{};
    for (auto candidate = first; candidate != last; ++candidate) {
        FERUN_ASSERT(candidate->score > 0.0 && std::isfinite(candidate->score));
        const std::uint64_t key = keyOf(*candidate);
        for (std::size_t digit = 0; digit < digits; ++digit) {
            ++counts[digit][(key >> (8U * digit)) & 0xFFU];
        }
    }
    // Each worker keeps its own spare room for the blocks it sorts.
    thread_local std::vector<Candidate> spare;
    spare.resize(count);
    Candidate* source = &*first;
    Candidate* target = spare.data();
    for (std::size_t digit = 0; digit < digits; ++digit) {
        std::array<std::size_t, buckets>& places = counts[digit];
        if (std::find(places.begin(), places.end(), count) != places.end()) {
            continue;
        }
        std::size_t place = 0;
        for (std::size_t& bucket : places) {
            place += std::exchange(bucket, place);
        }
        for (std::size_t index = 0; index < count; ++index) {
            target[places[(keyOf(source[index]) >> (8U * digit)) & 0xFFU]++] = source[index];
        }
        std::swap(source, target);
    }
    if (source != &*first) {
        std::copy(source, source + count, first);
    }
}

std::size_t OrderAgent::takeChunk(unsigned thread)
{
    for (std::size_t step = 0; step < laneCount; ++step) {
        std::size_t taken = 0;
        if (lanes[(thread + step) % laneCount].chunks.take(step == 0, taken)) {
            return taken;
        }
    }
    return chunkCount;
}

void OrderAgent::finish(unsigned thread)
{
    // The workers still offering are on their last blocks; one long offer can take milliseconds,
    // so the others sleep until the lay-out rather than spin.
    laidOut.wait(false, std::memory_order_acquire);
    // The count laid out, not the list's own: whoever merges the sorted blocks rewrites the list
    // while a late worker may just be arriving here, to find every chunk taken.
    const std::size_t count = laidOutCount;
    FERUN_ASSERT(chunksLeft != nullptr || count == 0);
    const std::size_t chunks = (count + chunkSize - 1) / chunkSize;
    const std::size_t blocks = (count + blockSize - 1) / blockSize;
    // A lone worker scores each unit's candidates in one run, which its own memo serves whole:
    // the shared forecasts would only be copied in and never read back.
    const UnitScoreMemo::Scope memo(getAI().getWorkerCount() > 1 ? &forecasts : nullptr);
    for (;;) {
        const std::size_t chunk = chunks == 0 ? 0 : takeChunk(thread);
        if (chunk >= chunks) {
            return;
        }
        const std::size_t begin = chunk * chunkSize;
        const std::size_t end = std::min(count, begin + chunkSize);
        for (std::size_t index = begin; index < end; ++index) {
            Candidate& candidate = candidates[index];
            if (candidate.score == takenScore) {
                candidate.score = 0.0;
                continue;
            }
            // The factor that breaks near-ties, in [0.999, 1), and the scores' own draws (a wild
            // creature's whim to attack) come from the candidate's own seed, so a game replays
            // whatever the worker; they are mixed from it, not drawn from an engine seeded with
            // it, which would cost more than the score.
            const std::uint64_t itemSeed = mixSeed(passSeed + index);
            const double unit = static_cast<double>(itemSeed >> 11U) * 0x1p-53;
            const double spread = unit * (1.0 - leastTieFactor);
            const double factor = std::min(leastTieFactor + spread, std::nextafter(1.0, 0.0));
            const Scoring scoring(itemSeed);
            const double score = factor * candidate.action->getScore(candidate.target);
            candidate.score = std::isfinite(score) && score > 0.0 ? score : 0.0;
        }
        // Whoever scores the last chunk of a block sees the block's other scores and sorts it.
        const std::size_t block = begin / blockSize;
        if (chunksLeft[block].fetch_sub(1, std::memory_order_acq_rel) != 1) {
            continue;
        }
        const std::size_t blockBegin = block * blockSize;
        const std::size_t blockEnd = std::min(count, blockBegin + blockSize);
        // Nearly every score is 0, and those of 0 keep their order behind the others: they are
        // put there in one stable pass, and only the few above 0 are sorted. The order is the
        // one a stable sort of the whole block gives.
        const auto first = candidates.begin() + static_cast<std::ptrdiff_t>(blockBegin);
        const auto positive = std::stable_partition(first, candidates.begin() + static_cast<std::ptrdiff_t>(blockEnd),
                                                    [](const Candidate& candidate) { return candidate.score > 0.0; });
        sortBestFirst(first, positive);
        // Whoever sorts the last block sees every other's order.
        if (blocksDone.fetch_add(1, std::memory_order_acq_rel) + 1 == blocks) {
            mergeBlocks();
        }
    }
}

void OrderAgent::mergeBlocks()
{
    const std::size_t count = candidates.size();
    if (count <= blockSize) {
        return;
    }
    // Scores are above 0 or exactly 0, so each sorted block starts with those above 0, best
    // first, and ends with those of 0 in gathering order; nearly all score 0. The list a stable
    // sort of the whole would give is then those above 0 of every block, earlier block first,
    // sorted stably, followed by every block's scores of 0, earlier block first. It is made in
    // place: a fresh list of every candidate would fault its pages in on the merging worker in
    // every pass.
    positiveScores.clear();
    zeroStarts.clear();
    positiveStarts.clear();
    for (std::size_t begin = 0; begin < count; begin += blockSize) {
        const auto first = candidates.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last = candidates.begin() + static_cast<std::ptrdiff_t>(std::min(count, begin + blockSize));
        const auto end = std::partition_point(first, last, [](const Candidate& candidate) { return candidate.score > 0.0; });
        positiveStarts.push_back(positiveScores.size());
        positiveScores.insert(positiveScores.end(), first, end);
        zeroStarts.push_back(static_cast<std::size_t>(end - candidates.begin()));
    }
    // Each block's scores above 0 are sorted already: merged pairwise, neighbours with
    // neighbours and the earlier block's first among equal scores, they come out as a stable
    // sort of them all would put them.
    positiveStarts.push_back(positiveScores.size());
    for (std::size_t width = 1; width + 1 < positiveStarts.size(); width *= 2) {
        for (std::size_t left = 0; left + width + 1 < positiveStarts.size(); left += 2 * width) {
            const std::size_t right = std::min(left + 2 * width, positiveStarts.size() - 1);
            std::inplace_merge(positiveScores.begin() + static_cast<std::ptrdiff_t>(positiveStarts[left]),
                               positiveScores.begin() + static_cast<std::ptrdiff_t>(positiveStarts[left + width]),
                               positiveScores.begin() + static_cast<std::ptrdiff_t>(positiveStarts[right]), scoresHigher);
        }
    }
    // A block's zeros move towards the end by the count of scores above 0 in the blocks after
    // it: the last block's first, so that none overwrites zeros still to be moved.
    std::size_t shift = 0;
    for (std::size_t block = zeroStarts.size(); block-- > 0;) {
        const std::size_t begin = zeroStarts[block];
        const std::size_t last = std::min(count, (block + 1) * blockSize);
        std::move_backward(candidates.begin() + static_cast<std::ptrdiff_t>(begin),
                           candidates.begin() + static_cast<std::ptrdiff_t>(last),
                           candidates.begin() + static_cast<std::ptrdiff_t>(last + shift));
        shift += begin - block * blockSize;
    }
    std::copy(positiveScores.begin(), positiveScores.end(), candidates.begin());
}

namespace {

// The strategy's record of the tile a unit's move of this candidate is bound for; null for every
// other candidate.
TileData* findDestinationRecord(const OrderAgent::Candidate& candidate, Actor& actor)
{
    if (candidate.target == nullptr || !candidate.action->isMovementOrder() || actor.asUnit() == nullptr) {
        return nullptr;
    }
    PlayerStrategy& strategy = actor.getPlayer().getStrategy();
    return strategy.findTileData(*candidate.target) != nullptr ? &strategy.getTileData(*candidate.target) : nullptr;
}

} // namespace

void OrderAgent::apply()
{
    for (const Candidate& candidate : candidates) {
        // Best first: from here on nothing scores above 0, and no actor's choice so far is below
        // 0 (offering sets it to 0, this loop only raises it), so none would be taken. Nearly
        // every candidate is such a one; asking each one's actor would cost more than the rest.
        if (!(candidate.score > 0.0)) {
            break;
        }
        Actor& actor = candidate.action->getActor();
        // Most candidates are beaten by their actor's choice so far: that is asked first.
        if (actor.getAIOrderScore() >= candidate.score) {
            continue;
        }
        // A tile another unit was sent to earlier in this pass is taken: the unit's next best
        // candidate still has its chance.
        TileData* destination = findDestinationRecord(candidate, actor);
        if (destination != nullptr && destination->isClaimed(static_cast<const Unit&>(actor))) {
            continue;
        }
        // Raised even when the best cannot be paid for: the actor waits rather than settling for
        // a worse order.
        actor.setAIOrderScore(candidate.score);
        if (!candidate.action->isAffordable()) {
            continue;
        }
        actor.cancelAllOrders();
        actor.enqueueOrder(Order(*candidate.action, const_cast<Tile*>(candidate.target)));
        // Claimed at once, not only at the next strategy pass, so no other unit of this pass is
        // sent to the same tile.
        if (destination != nullptr && destination->claimant == TileData::noClaimant) {
            destination->claimant = actor.getID();
        }
    }
}

void OrderAgent::reset()
{
    candidates.clear();
    forecasts.clear();
    deciders.clear();
    actorBlocks = 0;
    chunksLeft.reset();
    lanes.reset();
    laneCount = 0;
    chunkCount = 0;
    laidOutCount = 0;
    laidOut.store(true, std::memory_order_relaxed);
}

} // namespace brennix::world::ai
