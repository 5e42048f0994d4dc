#include "Ferun/Core/UpdateQueueManager.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Updatable.h"

#include <algorithm>
#include <exception>

namespace ferun::core {

UpdateQueueManager::UpdateQueueManager(std::uint32_t threadCount)
    : barrier(std::max<std::uint32_t>(threadCount, 1)), threadCount(std::max<std::uint32_t>(threadCount, 1))
{
    workers.reserve(this->threadCount - 1);
    try {
        for (std::uint32_t index = 1; index < this->threadCount; ++index) {
            workers.emplace_back(&UpdateQueueManager::work, this, index);
        }
    } catch (...) {
        stop = true;
        barrier.release();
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
    barrier.release();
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
            nextItem.store(0, std::memory_order_relaxed);
            chunkSize = queue->items.size();
            try {
                takeItems();
            } catch (...) {
                queue->items.clear();
                currentQueue = nullptr;
                throw;
            }
            queue->items.clear();
            continue;
        }
        currentQueue = queue.get();
        nextItem.store(0, std::memory_order_relaxed);
        // About sixteen runs a thread, so that items of very different cost still spread
        // evenly, and at most 64 items a run, so that no thread holds back a long tail.
        const std::size_t takers = std::max<std::uint32_t>(queue->threadLimit, 1);
        chunkSize = std::clamp<std::size_t>(queue->items.size() / (takers * 16), 1, 64);
        barrier.wait();
        if (!stop) {
            std::exception_ptr failure;
            if (queue->threadLimit > 0) {
                try {
                    takeItems();
                } catch (...) {
                    // The workers are still in this queue: meet them at the barrier before
                    // leaving, so the next run starts in step with them.
                    failure = std::current_exception();
                }
            }
            barrier.wait();
            if (failure) {
                queue->items.clear();
                currentQueue = nullptr;
                std::rethrow_exception(failure);
            }
        }
        queue->items.clear();
    }
    currentQueue = nullptr;
}

void UpdateQueueManager::work(std::uint32_t index)
{
    while (!stop) {
        barrier.wait();
        if (stop) {
            return;
        }
        if (index < currentQueue->threadLimit) {
            takeItems();
        }
        barrier.wait();
    }
}

void UpdateQueueManager::takeItems()
{
    // Runs of items from a shared index. The list and the run length were written before the
    // barrier that let this thread in, so the index alone needs no ordering.
    const std::vector<Updatable*>& items = currentQueue->items;
    const std::size_t count = items.size();
    const std::size_t run = chunkSize;
    for (;;) {
        const std::size_t first = nextItem.fetch_add(run, std::memory_order_relaxed);
        if (first >= count) {
            return;
        }
        const std::size_t last = std::min(first + run, count);
        for (std::size_t index = first; index < last; ++index) {
            Updatable* item = items[index];
            item->update(item->getSpeed() * frameTime);
        }
    }
}

} // namespace ferun::core
