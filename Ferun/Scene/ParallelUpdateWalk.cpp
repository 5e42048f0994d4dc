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
}

void ParallelUpdateWalk::join()
{
    for (std::size_t index = 0; index < segmentCount; ++index) {
        Segment& segment = *segments[index];
        for (const UpdateWalk::Entry& entry : segment.entries) {
            entry.queue->add(entry.item);
        }
        if (segment.failure) {
            std::exception_ptr failure = segment.failure;
            segment.failure = nullptr;
            std::rethrow_exception(failure);
        }
    }
}

} // namespace ferun::scene
