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
            nextItem = 0;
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
        nextItem = 0;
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
    // One item at a time from a shared index: items of very different cost spread evenly.
    for (;;) {
        Updatable* item;
        {
            std::lock_guard lock(itemMutex);
            if (nextItem >= currentQueue->items.size()) {
                return;
            }
            item = currentQueue->items[nextItem];
            ++nextItem;
        }
        item->update(item->getSpeed() * frameTime);
    }
}

} // namespace ferun::core
