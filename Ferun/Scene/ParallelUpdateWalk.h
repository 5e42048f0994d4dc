#pragma once

#include "Ferun/Scene/UpdateWalk.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace ferun::core {
class UpdateQueueManager;
}

namespace ferun::scene {

class Component;

// The scene's update walk on the threads of its update queues. The top of the tree is walked
// on the calling thread until a container with many children comes; its children are cut
// into runs that the threads walk side by side, each into a list of its own, while the calling
// thread goes on after the container into a new list. The lists then join the queues in tree
// order, so every queue holds exactly what a walk on one thread would have put there, in the
// same order. A tree mostly gives each run what it gave the run in the frame before: the
// queues are grown by those counts before the runs start, and a run whose list matches them
// copies it into its places as soon as it is walked, with no joining after. When a list does
// not match (the tree changed, a run failed), the places are dropped again and the lists join
// as counted: each list's places in each queue are counted out on the calling thread, and the
// threads copy the lists into them side by side. The lists keep their storage from frame to
// frame.
class ParallelUpdateWalk {
public:
    // Containers with fewer children are walked where they stand: below this a split costs
    // more in waking the threads than the walk it shares out.
    static constexpr std::size_t minimumSplit = 64;
    // Children a run holds at least, and runs a thread is given at most: enough runs that
    // subtrees of very different size still spread evenly.
    static constexpr std::size_t minimumRun = 4;
    static constexpr std::size_t runsPerThread = 8;

    explicit ParallelUpdateWalk(ferun::core::UpdateQueueManager& threads);
    ParallelUpdateWalk(const ParallelUpdateWalk&) = delete;
    ParallelUpdateWalk& operator=(const ParallelUpdateWalk&) = delete;
    ~ParallelUpdateWalk();

    // Walks root and its active subtrees into their queues. A component that throws stops
    // the walk where a walk on one thread would have stopped: what comes before it in the
    // tree is in the queues, then the exception of the first failure in tree order leaves.
    void run(Component& root);

    // Walks since construction in which a container was split, and those of them whose lists
    // all went into the places counted in the walk before.
    std::uint64_t getSplitWalkCount() const { return splitWalks; }
    std::uint64_t getPlacedWalkCount() const { return placedWalks; }

private:
    friend class UpdateWalk;

    // How many of a list's entries go to one queue, and where in the queue the first goes;
    // then, while the list is copied, where the next goes.
    struct Place {
        ferun::core::UpdateQueue* queue;
        std::size_t count;
        std::size_t offset;
        ferun::core::Updatable** next;
    };

    // A list of the walk, in tree order among the others. Written only by the thread that
    // walks into it, until the walk's threads are done.
    struct alignas(64) Segment {
        std::vector<UpdateWalk::Entry> entries;
        // Per queue its entries go to, in the order first met.
        std::vector<Place> places;
        std::exception_ptr failure;
    };

    // The container's children that a list of the threads' runs walks; none for the calling
    // thread's own lists.
    struct Part {
        Component* const* children;
        std::size_t childCount;
        bool operator==(const Part&) const = default;
    };

    bool split(UpdateWalk& walk, const std::vector<Component*>& children);
    Segment& nextSegment();
    // Grows the queues by the runs' counts of the frame before and this thread's lists' own,
    // and gives each its places; false (and the queues as they were) without counts for every
    // run or without memory.
    bool placeAsBefore() noexcept;
    void walkRun(std::size_t run, bool placed) noexcept;
    // Whether the run's list goes where the counts of the frame before put it: each of its
    // places then has its start in the queue.
    bool matchesPlan(Segment& segment, std::size_t run) const noexcept;
    // The counts of this walk's runs, for the next walk to place by.
    void keepCounts() noexcept;
    // Hands the lists to their queues in order up to the first failure, which it throws.
    void join();
    static void countPlaces(Segment& segment);
    static void fillPlaces(Segment& segment) noexcept;

    ferun::core::UpdateQueueManager& threads;
    // The first segmentCount are this walk's; the rest wait for a later frame.
    std::vector<std::unique_ptr<Segment>> segments;
    std::size_t segmentCount = 0;
    // Per list of this walk, and the lists that are runs (runCount of them). The threads read
    // these, the plan and the queues' sizes: the calling thread writes only what changed since
    // the last walk, and leaves the other threads' copies of the lines alone.
    std::vector<Part> parts;
    std::vector<std::size_t> runs;
    std::size_t runCount = 0;
    // The runs' counts per queue in the last walk that joined as counted, with their offsets
    // from the queue's size before the lists: run r's are [planStarts[r], planStarts[r + 1]).
    std::vector<Place> plan;
    std::vector<std::size_t> planStarts;
    // Set by a run whose list does not match its counts, or that failed.
    std::atomic<bool> unplaced{false};
    // The queues of the lists, each with its size before them and the count they add.
    std::vector<Place> queueSizes;
    std::size_t runLimit;
    std::uint64_t splitWalks = 0;
    std::uint64_t placedWalks = 0;
};

} // namespace ferun::scene
