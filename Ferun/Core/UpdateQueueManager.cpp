#include "Ferun/Core/UpdateQueueManager.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Updatable.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace ferun::core {

namespace {

// Longer than the serial steps between a frame's phases (a queue's preparation, the scene's
// joining of its walk), short beside a frame: a worker that still waits after it sleeps.
constexpr std::chrono::microseconds phaseWatch{200};

} // namespace

UpdateQueueManager::UpdateQueueManager(std::uint32_t threadCount)
    : frameBarrier(std::max<std::uint32_t>(threadCount, 1)),
      phaseBarrier(std::max<std::uint32_t>(threadCount, 1), phaseWatch, true),
      threadCount(std::max<std::uint32_t>(threadCount, 1))
{
    shares = std::make_unique<Share[]>(this->threadCount);
    workers.reserve(this->threadCount - 1);
    try {
        for (std::uint32_t index = 1; index < this->threadCount; ++index) {
            workers.emplace_back(&UpdateQueueManager::work, this, index);
        }
    } catch (...) {
        stop = true;
        frameBarrier.release();
        phaseBarrier.release();
        for (std::thread& worker : workers) {
            worker.join();
        }
        throw;
    }
}

UpdateQueueManager::~UpdateQueueManager()
{
    stop = true;
    // The release also lets through a worker that tested the flag just before it was set and
    // reaches the barrier only now.
    frameBarrier.release();
    phaseBarrier.release();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

void UpdateQueueManager::add(std::unique_ptr<UpdateQueue> queue)
{
    FERUN_ASSERT_MSG(queuesByName.find(queue->getName()) == queuesByName.end(),
        "Update queue \"" + queue->getName() + "\" already added.");
    queue->threadLimit = std::min(queue->threadLimit, threadCount);
    queuesByName.emplace(queue->getName(), queue.get());
    queues.push_back(std::move(queue));
}

UpdateQueue& UpdateQueueManager::get(const std::string& name) const
{
    const auto queue = queuesByName.find(name);
    FERUN_ASSERT_MSG(queue != queuesByName.end(), "Update queue \"" + name + "\" not found.");
    return *queue->second;
}

void UpdateQueueManager::run(double newFrameTime)
{
    frameTime = newFrameTime;
    for (const auto& queue : queues) {
        // An empty queue, or one that runs on this thread alone, needs no workers: the
        // previous queue's closing barrier already has them all waiting, so skipping the
        // rendezvous keeps every queue after the one before it and saves two wake-ups.
        if (queue->items.empty()) {
            continue;
        }
        if (queue->threadLimit == 1) {
            currentQueue = queue.get();
            chunkSize = queue->items.size();
            shareItems(queue->items.size(), 1);
            try {
                takeItems(0);
            } catch (...) {
                queue->items.clear();
                currentQueue = nullptr;
                throw;
            }
            queue->items.clear();
            continue;
        }
        currentQueue = queue.get();
        // About sixteen runs a thread, so that items of very different cost still spread
        // evenly, and at most 64 items a run, so that no thread holds back a long tail.
        const std::uint32_t takers = std::max<std::uint32_t>(queue->threadLimit, 1);
        chunkSize = std::clamp<std::size_t>(queue->items.size() / (std::size_t{takers} * 16), 1, 64);
        shareItems(queue->items.size(), takers);
        beginPhase();
        if (!stop) {
            std::exception_ptr failure;
            if (queue->threadLimit > 0) {
                try {
                    takeItems(0);
                } catch (...) {
                    // The workers are still in this queue: meet them at the barrier before
                    // leaving, so the next run starts in step with them.
                    failure = std::current_exception();
                }
            }
            phaseBarrier.wait();
            if (failure) {
                queue->items.clear();
                currentQueue = nullptr;
                closeFrame();
                std::rethrow_exception(failure);
            }
        }
        queue->items.clear();
    }
    currentQueue = nullptr;
    closeFrame();
}

void UpdateQueueManager::beginPhase()
{
    if (frameOpen) {
        phaseBarrier.wait();
        return;
    }
    frameBarrier.wait();
    frameOpen = true;
    // The workers read the flag only after the next phase meeting; they last read it before
    // they came to the frame barrier.
    closing = false;
}

void UpdateQueueManager::closeFrame()
{
    if (!frameOpen) {
        return;
    }
    closing = true;
    phaseBarrier.wait();
    frameOpen = false;
}

void UpdateQueueManager::runEach(std::size_t count, void* newBody, Call newCall)
{
    if (count == 0) {
        return;
    }
    if (threadCount == 1) {
        for (std::size_t index = 0; index < count; ++index) {
            newCall(newBody, index);
        }
        return;
    }
    currentQueue = nullptr;
    body = newBody;
    call = newCall;
    chunkSize = 1;
    shareItems(count, threadCount);
    beginPhase();
    if (!stop) {
        takeIndices(0);
        phaseBarrier.wait();
    }
    body = nullptr;
    call = nullptr;
}

void UpdateQueueManager::work(std::uint32_t index)
{
    while (!stop) {
        frameBarrier.wait();
        for (;;) {
            if (stop) {
                return;
            }
            if (currentQueue == nullptr) {
                takeIndices(index);
            } else if (index < currentQueue->threadLimit) {
                takeItems(index);
            }
            // The end of this phase, then the start of the next or the end of the frame.
            phaseBarrier.wait();
            phaseBarrier.wait();
            if (stop || closing) {
                break;
            }
        }
    }
}

void UpdateQueueManager::shareItems(std::size_t count, std::uint32_t takers)
{
    shareCount = takers;
    for (std::uint32_t share = 0; share < takers; ++share) {
        shares[share].next.store(count * share / takers, std::memory_order_relaxed);
        shares[share].end = count * (share + 1) / takers;
    }
}

template <typename Visit>
void UpdateQueueManager::takeRuns(std::uint32_t index, Visit&& visit)
{
    // Runs of items from the shares' indices, the thread's own share first, then the others'
    // in turn. The list, the shares and the run length were written before the barrier that
    // let this thread in, so the indices alone need no ordering.
    const std::size_t run = chunkSize;
    const std::uint32_t count = shareCount;
    for (std::uint32_t step = 0; step < count; ++step) {
        Share& share = shares[(index + step) % count];
        const std::size_t end = share.end;
        for (;;) {
            const std::size_t first = share.next.fetch_add(run, std::memory_order_relaxed);
            if (first >= end) {
                break;
            }
            visit(first, std::min(first + run, end));
        }
    }
}

void UpdateQueueManager::takeItems(std::uint32_t index)
{
    const std::vector<Updatable*>& items = currentQueue->items;
    // Read once: a member would be read anew after every update, which the compiler cannot
    // see into.
    const double time = frameTime;
    takeRuns(index, [&items, time](std::size_t first, std::size_t last) {
        for (std::size_t item = first; item < last; ++item) {
            Updatable* updatable = items[item];
            updatable->update(updatable->getSpeed() * time);
        }
    });
}

void UpdateQueueManager::takeIndices(std::uint32_t index)
{
    void* const context = body;
    const Call visit = call;
    takeRuns(index, [context, visit](std::size_t first, std::size_t last) {
        for (std::size_t item = first; item < last; ++item) {
            visit(context, item);
        }
    });
}

} // namespace ferun::core
