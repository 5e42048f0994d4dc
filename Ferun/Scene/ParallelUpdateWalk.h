#pragma once

#include "Ferun/Scene/UpdateWalk.h"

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
// same order: each list's places in each queue are counted out on the calling thread, and the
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

    // Walks since construction in which a container was split.
    std::uint64_t getSplitWalkCount() const { return splitWalks; }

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

    // A list of the walk, in tree order among the others; a run of a container's children
    // when it is one of the threads' parts.
    struct alignas(64) Segment {
        std::vector<UpdateWalk::Entry> entries;
        // Per queue its entries go to, in the order first met.
        std::vector<Place> places;
        Component* const* children = nullptr;
        std::size_t childCount = 0;
        std::exception_ptr failure;
    };

    bool split(UpdateWalk& walk, const std::vector<Component*>& children);
    Segment& nextSegment();
    void walkRun(Segment& segment) noexcept;
    // Hands the lists to their queues in order up to the first failure, which it throws.
    void join();
    static void countPlaces(Segment& segment);
    static void fillPlaces(Segment& segment) noexcept;

    ferun::core::UpdateQueueManager& threads;
    // The first segmentCount are this walk's; the rest wait for a later frame.
    std::vector<std::unique_ptr<Segment>> segments;
    std::size_t segmentCount = 0;
    std::vector<Segment*> runs;
    // The join's queues, each with its size before the join and the count the lists add.
    std::vector<Place> queueSizes;
    std::size_t runLimit;
    std::uint64_t splitWalks = 0;
};

} // namespace ferun::scene
