#include "Ferun/Core/ThreadPool.h"

#include "Ferun/Core/Exception.h"

#include <algorithm>

namespace ferun::core {

ThreadPool::ThreadPool(std::uint64_t threadCount)
{
    threadCount = std::max<std::uint64_t>(threadCount, 1);
    workers.reserve(threadCount);
    try {
        for (std::uint64_t index = 0; index < threadCount; ++index) {
            workers.emplace_back(&ThreadPool::work, this);
        }
    } catch (...) {
        // The workers already started must be joined before the failure leaves, or their
        // thread objects would end the process when destroyed.
        stopAndJoin();
        throw;
    }
}

ThreadPool::~ThreadPool() { stopAndJoin(); }

void ThreadPool::stopAndJoin()
{
    {
        std::lock_guard lock(queueMutex);
        stop = true;
    }
    queueCondition.notify_all();
    // A worker takes tasks until the queue is empty, so every task queued before the stop has
    // run when the last worker is joined.
    for (std::thread& worker : workers) {
        worker.join();
    }
}

void ThreadPool::push(Task task)
{
    {
        std::lock_guard lock(queueMutex);
        FERUN_ASSERT(!stop);
        tasks.push_back(std::move(task));
        std::lock_guard idleLock(idleMutex);
        ++queuedCount;
    }
    queueCondition.notify_one();
}

void ThreadPool::wait()
{
    std::unique_lock lock(idleMutex);
    idleCondition.wait(lock, [this] { return activeCount == 0 && queuedCount == 0; });
}

void ThreadPool::work()
{
    for (;;) {
        Task task;
        {
            std::unique_lock lock(queueMutex);
            queueCondition.wait(lock, [this] { return stop || !tasks.empty(); });
            if (tasks.empty()) {
                return; // stopped and drained
            }
            {
                // Counted as active before it leaves the queue, so wait never sees an empty
                // queue and no active task while a task passes to a worker.
                std::lock_guard idleLock(idleMutex);
                ++activeCount;
                --queuedCount;
            }
            task = std::move(tasks.front());
            tasks.pop_front();
        }
        task();
        {
            std::lock_guard idleLock(idleMutex);
            if (--activeCount == 0) {
                idleCondition.notify_all();
            }
        }
        // The task and its bound arguments are destroyed here, outside every lock.
    }
}

} // namespace ferun::core
