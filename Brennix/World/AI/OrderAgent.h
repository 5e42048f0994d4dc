#pragma once

#include "Brennix/World/AI/Agent.h"
#include "Brennix/World/AI/UnitScoreMemo.h"
#include "Brennix/World/AI/WorkSpan.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {
class Actor;
class Tile;
class Unit;
namespace action {
class Action;
}
} // namespace brennix::world

namespace brennix::world::ai {

// Gives the computer players' actors their orders: every usable action offers its candidate
// targets, every candidate is scored by its action on the workers, and each actor takes its best
// one on the main thread.
//
// The choice repeats: a candidate's score and its small random factor are drawn from an engine
// seeded by the game's seed, the pass and the candidate's place in the gathered list, never by the
// worker that happens to take it; equal scores keep the order in which they were gathered.
class OrderAgent : public Agent {
public:
    struct Candidate {
        double score = 0.0;
        action::Action* action = nullptr;
        // The action's target as it offered it (null for actions without one).
        const Tile* target = nullptr;
    };

    // The factors that break near-ties between scores lie in [leastTieFactor, 1): a score so
    // weighed is at least this share of itself.
    static constexpr double leastTieFactor = 0.999;
    // The score a taken candidate is offered with, until its scoring sets it to 0.
    static constexpr double takenScore = -1.0;

    using Agent::Agent;

    // Called by the actions as they offer their targets. During a pass each block of actors'
    // targets are kept apart until all are offered; any other caller adds to the candidates.
    // A move to a tile another of the player's units has claimed is one the apply step passes
    // over whatever it scores: offered as taken, it keeps its place among the candidates (their
    // places seed their draws) but is not scored.
    void addOrder(action::Action* action, const Tile* target, bool taken = false);

    // Worker 0: the actors that may decide: the living units, then the cities and their idle
    // building groups, then the players of every computer player that may act, in that order.
    void gather() override;
    // Every worker: takes the actors a block at a time, the last block first (the cities and
    // players, whose actions offer the most, start early); each actor's usable actions offer
    // their targets into the block's own list. Whoever completes the last block lays the lists
    // out in gathering order, so every candidate has the place one worker would give it.
    void process(unsigned thread) override;
    // Every worker, as soon as its own offering is done: waits for the last block's worker to lay
    // the candidates out, then takes them a few at a time and scores them, each worker from a lane
    // of neighbouring candidates of its own, then from the back of the others' lanes: a unit's
    // candidates lie side by side, and the worker's memo of that unit serves them all, where
    // workers taking turns at them would each work it out again. Whoever scores the last
    // of a block sorts that block best first, and whoever sorts the last block merges the
    // blocks, so the list is best first and, among equal scores, in gathering order, whichever
    // worker took what.
    void finish(unsigned thread) override;
    // Main thread: each actor's queue is replaced by its best candidate that beats its score so
    // far, when it can afford it.
    void apply() override;
    void reset() override;
    // The candidates come from the actors' actions and the players' strategies, never from an
    // earlier agent's decisions.
    bool waitsForEarlierAgent() const override { return false; }
    // Its finish waits for the laid-out candidates, not for every worker's processing.
    bool finishWaitsForProcessing() const override { return false; }

    const std::vector<Candidate>& getCandidates() const { return candidates; }
    // The fewest candidates scored and sorted as one block (512); a pass with more is merged
    // from its blocks.
    void setMinimumBlockSize(std::size_t size) { minimumBlockSize = std::max<std::size_t>(size, 1); }
    // The actors that offer their targets as one unit of work (4).
    void setActorBlockSize(std::size_t size) { actorBlockSize = std::max<std::size_t>(size, 1); }

    // Sorts candidates whose scores are all numbers above 0 best first, equal scores in their
    // order: the order a stable sort by score gives (the blocks' scores above 0 are sorted so).
    static void sortBestFirst(std::vector<Candidate>::iterator first, std::vector<Candidate>::iterator last);

    // An action is offered only when it is switched on, neither exhausted nor at its limit, and
    // unlocked.
    static bool isOffered(const action::Action& action);

private:
    struct Decider {
        Actor* actor = nullptr;
        // A unit's actions are also weighed against its action points and movement, and a unit
        // busy building or training, or one that is anyone's to capture, offers nothing.
        Unit* unit = nullptr;
    };

    // Has the usable actions of the actor offer their targets.
    void offer(const Decider& decider);
    // Lays the offered targets end to end in gathering order.
    void layOut();
    // Merges the sorted blocks of the candidates into one list, best first.
    void mergeBlocks();
    // The next chunk for the worker: its own lane's front, else another lane's back; the count
    // of chunks when none is left.
    std::size_t takeChunk(unsigned thread);

    std::vector<Candidate> candidates;
    // The forecasts of the units' attacks the workers scoring them share.
    UnitScoreMemo::Shared forecasts;
    // The root of the pass's per-candidate seeds.
    std::uint64_t passSeed = 0;
    // The targets one block of actors offered. Each block's list has a cache line of its own:
    // neighbouring blocks are offered at the same time on other workers, and every target offered
    // writes the list's end.
    struct alignas(64) OfferedBlock {
        std::vector<Candidate> targets;
    };

    // The gathered actors, in order, and the targets each block of them offered (kept between
    // passes for their room).
    std::vector<Decider> deciders;
    std::vector<OfferedBlock> offered;
    std::size_t actorBlockSize = 4;
    std::size_t actorBlocks = 0;
    std::atomic<std::size_t> nextOffer{0};
    std::atomic<std::size_t> offersDone{0};
    // Every block has offered and the candidates are laid out (or nothing was gathered).
    std::atomic<bool> laidOut{true};
    // How many candidates the lay-out left to score.
    std::size_t laidOutCount = 0;
    // The candidates are scored a few at a time (scoring costs differ widely from candidate to
    // candidate, so the workers finish together) and sorted in blocks of this many.
    std::size_t minimumBlockSize = 512;
    std::size_t blockSize = minimumBlockSize;
    std::size_t chunkSize = minimumBlockSize;
    // The chunks cut into a lane of neighbouring chunks per worker; each lane has a cache line
    // of its own.
    struct alignas(64) Lane {
        WorkSpan chunks;
    };
    std::unique_ptr<Lane[]> lanes;
    std::size_t laneCount = 0;
    std::size_t chunkCount = 0;
    std::unique_ptr<std::atomic<std::size_t>[]> chunksLeft;
    std::atomic<std::size_t> blocksDone{0};
    // The merge's scores above 0, where each block's of them start among them, and where each
    // block's scores of 0 start (kept for their room).
    std::vector<Candidate> positiveScores;
    std::vector<std::size_t> positiveStarts;
    std::vector<std::size_t> zeroStarts;
};

} // namespace brennix::world::ai
