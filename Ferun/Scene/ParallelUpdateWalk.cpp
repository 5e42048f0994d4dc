#include "Ferun/Scene/ParallelUpdateWalk.h"

#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Container.h"

#include <algorithm>

namespace ferun::scene {

ParallelUpdateWalk::ParallelUpdateWalk(ferun::core::UpdateQueueManager& threads)
    : threads(threads), runLimit(std::size_t{threads.getThreadCount()} * runsPerThread)
{
}

ParallelUpdateWalk::~ParallelUpdateWalk() = default;

void ParallelUpdateWalk::run(Component& root)
{
    segmentCount = 0;
    runs.clear();
    UpdateWalk walk;
    // On one thread there is nothing to share: the walk fills the queues as it goes.
    if (threads.getThreadCount() > 1) {
        walk.splitter = this;
    }
    try {
        root.walkUpdate(walk);
    } catch (...) {
        if (runs.empty()) {
            // Nothing was split off: the queues hold what came before the failure already.
            throw;
        }
        // The list open after the last split is where the walk stopped.
        segments[segmentCount - 1]->failure = std::current_exception();
    }
    if (runs.empty()) {
        return;
    }
    ++splitWalks;
    threads.forEach(runs.size(), [this](std::size_t index) { walkRun(*runs[index]); });
    join();
}

bool ParallelUpdateWalk::split(UpdateWalk& walk, const std::vector<Component*>& children)
{
    const std::size_t count = children.size();
    if (count < minimumSplit) {
        return false;
    }
    const std::size_t parts = std::min(count / minimumRun, runLimit);
    for (std::size_t part = 0; part < parts; ++part) {
        Segment& segment = nextSegment();
        const std::size_t first = count * part / parts;
        segment.children = children.data() + first;
        segment.childCount = count * (part + 1) / parts - first;
        runs.push_back(&segment);
    }
    // What the walk meets after the container comes after its children.
    walk.entries = &nextSegment().entries;
    return true;
}

ParallelUpdateWalk::Segment& ParallelUpdateWalk::nextSegment()
{
    if (segmentCount == segments.size()) {
        segments.push_back(std::make_unique<Segment>());
    }
    Segment& segment = *segments[segmentCount++];
    segment.entries.clear();
    segment.children = nullptr;
    segment.childCount = 0;
    segment.places.clear();
    segment.failure = nullptr;
    return segment;
}

void ParallelUpdateWalk::walkRun(Segment& segment) noexcept
{
    UpdateWalk walk;
    walk.entries = &segment.entries;
    try {
        Container::walkChildren(walk, segment.children, segment.childCount);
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
        if (segment.children == nullptr) {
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
    for (std::size_t queue = 0; queue < queueSizes.size(); ++queue) {
        Place& size = queueSizes[queue];
        try {
            size.next = size.queue->extend(size.count);
        } catch (...) {
            // Out of memory: the queues grown so far lose their empty places again.
            for (std::size_t grown = 0; grown < queue; ++grown) {
                queueSizes[grown].queue->truncate(queueSizes[grown].offset);
            }
            throw;
        }
    }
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
