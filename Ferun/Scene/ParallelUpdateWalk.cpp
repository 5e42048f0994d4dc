#include "Ferun/Scene/ParallelUpdateWalk.h"

#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Container.h"

#include <algorithm>

namespace ferun::scene {

namespace {

// Sets list[index], growing the list by one at its end: a value that is there already is not
// written again, so that the other threads' copies of its line stay valid.
template <typename Value>
void keep(std::vector<Value>& list, std::size_t index, const Value& value)
{
    if (index == list.size()) {
        list.push_back(value);
    } else if (!(list[index] == value)) {
        list[index] = value;
    }
}

// Grows each queue by its count and keeps where its new places begin. When memory runs short the
// queues grown so far lose their empty places again, and the failure leaves.
template <typename Sizes>
void growQueues(Sizes& sizes)
{
    for (std::size_t queue = 0; queue < sizes.size(); ++queue) {
        auto& size = sizes[queue];
        try {
            size.next = size.queue->extend(size.count);
        } catch (...) {
            for (std::size_t grown = 0; grown < queue; ++grown) {
                sizes[grown].queue->truncate(sizes[grown].offset);
            }
            throw;
        }
    }
}

} // namespace

ParallelUpdateWalk::ParallelUpdateWalk(ferun::core::UpdateQueueManager& threads)
    : threads(threads), runLimit(std::size_t{threads.getThreadCount()} * runsPerThread)
{
}

ParallelUpdateWalk::~ParallelUpdateWalk() = default;

void ParallelUpdateWalk::run(Component& root)
{
    segmentCount = 0;
    runCount = 0;
    UpdateWalk walk;
    // On one thread there is nothing to share: the walk fills the queues as it goes.
    if (threads.getThreadCount() > 1) {
        walk.splitter = this;
    }
    try {
        root.walkUpdate(walk);
    } catch (...) {
        if (runCount == 0) {
            // Nothing was split off: the queues hold what came before the failure already.
            throw;
        }
        // The list open after the last split is where the walk stopped.
        segments[segmentCount - 1]->failure = std::current_exception();
    }
    if (runCount == 0) {
        return;
    }
    ++splitWalks;
    // Where the walk stopped on this thread, the lists join as counted.
    const bool placed = !segments[segmentCount - 1]->failure && placeAsBefore();
    // Written only when it changes, like the lists the threads read.
    if (unplaced.load(std::memory_order_relaxed) == placed) {
        unplaced.store(!placed, std::memory_order_relaxed);
    }
    threads.forEach(runCount, [this, placed](std::size_t run) { walkRun(run, placed); });
    if (!unplaced.load(std::memory_order_relaxed)) {
        // Every run is in its places: this thread's lists go into theirs.
        for (std::size_t index = 0; index < segmentCount; ++index) {
            if (parts[index].children == nullptr) {
                fillPlaces(*segments[index]);
            }
        }
        ++placedWalks;
        return;
    }
    // The places go again, whatever the runs that matched put there.
    if (placed) {
        for (const Place& size : queueSizes) {
            size.queue->truncate(size.offset);
        }
    }
    keepCounts();
    join();
}

bool ParallelUpdateWalk::split(UpdateWalk& walk, const std::vector<Component*>& children)
{
    const std::size_t count = children.size();
    if (count < minimumSplit) {
        return false;
    }
    const std::size_t partCount = std::min(count / minimumRun, runLimit);
    const std::size_t firstRun = runCount;
    const std::size_t firstSegment = segmentCount;
    try {
        for (std::size_t part = 0; part < partCount; ++part) {
            // The run's own thread readies its list: the list's lines stay in that thread's
            // cache.
            if (segmentCount == segments.size()) {
                segments.push_back(std::make_unique<Segment>());
            }
            const std::size_t first = count * part / partCount;
            keep(runs, runCount, segmentCount);
            keep(parts, segmentCount, Part{children.data() + first, count * (part + 1) / partCount - first});
            ++runCount;
            ++segmentCount;
        }
        // What the walk meets after the container comes after its children.
        walk.entries = &nextSegment().entries;
    } catch (...) {
        // Out of memory: none of the children is handed out, and the walk fails in the list
        // open before the container.
        runCount = firstRun;
        segmentCount = firstSegment;
        throw;
    }
    return true;
}

ParallelUpdateWalk::Segment& ParallelUpdateWalk::nextSegment()
{
    if (segmentCount == segments.size()) {
        segments.push_back(std::make_unique<Segment>());
    }
    keep(parts, segmentCount, Part{nullptr, 0});
    Segment& segment = *segments[segmentCount++];
    segment.entries.clear();
    segment.places.clear();
    segment.failure = nullptr;
    return segment;
}

bool ParallelUpdateWalk::placeAsBefore() noexcept
{
    if (planStarts.size() != runCount + 1) {
        return false;
    }
    queueSizes.clear();
    const auto sizeOf = [this](const ferun::core::UpdateQueue* queue) {
        return std::find_if(queueSizes.begin(), queueSizes.end(),
                            [queue](const Place& size) { return size.queue == queue; });
    };
    try {
        // In tree order, the runs by their counts of the frame before, this thread's lists by
        // their own. The runs' offsets are those of the frame before unless a count of this
        // thread's lists changed.
        const auto count = [this, &sizeOf](Place& place) {
            auto size = sizeOf(place.queue);
            if (size == queueSizes.end()) {
                queueSizes.push_back(Place{place.queue, 0, place.queue->getItemCount(), nullptr});
                size = queueSizes.end() - 1;
            }
            if (place.offset != size->count) {
                place.offset = size->count;
            }
            size->count += place.count;
        };
        std::size_t run = 0;
        for (std::size_t index = 0; index < segmentCount; ++index) {
            if (parts[index].children == nullptr) {
                countPlaces(*segments[index]);
                for (Place& place : segments[index]->places) {
                    count(place);
                }
            } else {
                for (std::size_t entry = planStarts[run]; entry < planStarts[run + 1]; ++entry) {
                    count(plan[entry]);
                }
                ++run;
            }
        }
        growQueues(queueSizes);
    } catch (...) {
        // Out of memory: the lists join as counted, and fail there if memory is still short.
        return false;
    }
    for (std::size_t index = 0; index < segmentCount; ++index) {
        if (parts[index].children == nullptr) {
            for (Place& place : segments[index]->places) {
                place.next = sizeOf(place.queue)->next + place.offset;
            }
        }
    }
    return true;
}

void ParallelUpdateWalk::walkRun(std::size_t run, bool placed) noexcept
{
    const Part& part = parts[runs[run]];
    Segment& segment = *segments[runs[run]];
    segment.entries.clear();
    segment.places.clear();
    segment.failure = nullptr;
    UpdateWalk walk;
    walk.entries = &segment.entries;
    try {
        Container::walkChildren(walk, part.children, part.childCount);
    } catch (...) {
        segment.failure = std::current_exception();
    }
    // While the entries are at hand in this thread's cache.
    try {
        countPlaces(segment);
    } catch (...) {
        // Out of memory: a list whose places are not all counted cannot be copied, so it
        // joins with nothing but the failure.
        segment.entries.clear();
        segment.places.clear();
        if (!segment.failure) {
            segment.failure = std::current_exception();
        }
    }
    if (placed && !segment.failure && matchesPlan(segment, run)) {
        fillPlaces(segment);
    } else if (!unplaced.load(std::memory_order_relaxed)) {
        unplaced.store(true, std::memory_order_relaxed);
    }
}

bool ParallelUpdateWalk::matchesPlan(Segment& segment, std::size_t run) const noexcept
{
    const auto first = plan.begin() + static_cast<std::ptrdiff_t>(planStarts[run]);
    const auto last = plan.begin() + static_cast<std::ptrdiff_t>(planStarts[run + 1]);
    if (static_cast<std::size_t>(last - first) != segment.places.size()) {
        return false;
    }
    for (Place& place : segment.places) {
        const auto planned =
            std::find_if(first, last, [&place](const Place& entry) { return entry.queue == place.queue; });
        if (planned == last || planned->count != place.count) {
            return false;
        }
        // Every planned queue has its size.
        const auto size = std::find_if(queueSizes.begin(), queueSizes.end(),
                                       [&place](const Place& entry) { return entry.queue == place.queue; });
        place.next = size->next + planned->offset;
    }
    return true;
}

void ParallelUpdateWalk::keepCounts() noexcept
{
    try {
        plan.clear();
        planStarts.assign(1, 0);
        for (std::size_t run = 0; run < runCount; ++run) {
            for (const Place& place : segments[runs[run]]->places) {
                plan.push_back(Place{place.queue, place.count, 0, nullptr});
            }
            planStarts.push_back(plan.size());
        }
    } catch (...) {
        // Out of memory: the next walk joins as counted.
        plan.clear();
        planStarts.clear();
    }
}

void ParallelUpdateWalk::countPlaces(Segment& segment)
{
    std::vector<Place>& places = segment.places;
    places.clear();
    Place* last = nullptr;
    for (const UpdateWalk::Entry& entry : segment.entries) {
        // A list's entries mostly go to one or two queues, in long stretches.
        if (last == nullptr || last->queue != entry.queue) {
            last = nullptr;
            for (Place& place : places) {
                if (place.queue == entry.queue) {
                    last = &place;
                    break;
                }
            }
            if (last == nullptr) {
                places.push_back(Place{entry.queue, 0, 0, nullptr});
                last = &places.back();
            }
        }
        ++last->count;
    }
}

void ParallelUpdateWalk::fillPlaces(Segment& segment) noexcept
{
    Place* last = nullptr;
    for (const UpdateWalk::Entry& entry : segment.entries) {
        if (last == nullptr || last->queue != entry.queue) {
            for (Place& place : segment.places) {
                if (place.queue == entry.queue) {
                    last = &place;
                    break;
                }
            }
        }
        *last->next++ = entry.item;
    }
}

void ParallelUpdateWalk::join()
{
    // The lists after the first failure hold what the walk met past where it stopped.
    std::size_t joined = segmentCount;
    for (std::size_t index = 0; index < segmentCount; ++index) {
        if (segments[index]->failure) {
            joined = index + 1;
            break;
        }
    }
    // Each list's places in each queue, after what the queue held and the lists before it. The
    // runs counted theirs; the lists of this thread are counted here.
    queueSizes.clear();
    const auto sizeOf = [this](const ferun::core::UpdateQueue* queue) {
        return std::find_if(queueSizes.begin(), queueSizes.end(),
                            [queue](const Place& size) { return size.queue == queue; });
    };
    for (std::size_t index = 0; index < joined; ++index) {
        Segment& segment = *segments[index];
        if (parts[index].children == nullptr) {
            countPlaces(segment);
        }
        for (Place& place : segment.places) {
            auto size = sizeOf(place.queue);
            if (size == queueSizes.end()) {
                queueSizes.push_back(Place{place.queue, 0, place.queue->getItemCount(), nullptr});
                size = queueSizes.end() - 1;
            }
            place.offset = size->count;
            size->count += place.count;
        }
    }
    growQueues(queueSizes);
    for (std::size_t index = 0; index < joined; ++index) {
        for (Place& place : segments[index]->places) {
            place.next = sizeOf(place.queue)->next + place.offset;
        }
    }
    threads.forEach(joined, [this](std::size_t index) { fillPlaces(*segments[index]); });
    Segment& last = *segments[joined - 1];
    if (last.failure) {
        std::exception_ptr failure = last.failure;
        last.failure = nullptr;
        std::rethrow_exception(failure);
    }
}

} // namespace ferun::scene
