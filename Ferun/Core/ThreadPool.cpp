#include "Ferun/Core/ThreadPool.h"

#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include <pthread.h>

namespace ferun::core {

namespace {

// The pool whose worker runs on this thread, if any.
thread_local const ThreadPool* currentPool = nullptr;

// The shared pool, made on first use. It is never destroyed: at exit its idle workers simply
// end with the process, and nothing waits for threads that a forked child does not have.
std::mutex sharedMutex;
ThreadPool* sharedPool = nullptr;

// A child of fork() has none of the parent's workers: it forgets the parent's pool (leaving the
// object alone) and makes its own when it needs one. The lock is held across the fork so that
// the child never inherits it taken.
void registerForkHandlers()
{
    static const int registered = pthread_atfork([] { sharedMutex.lock(); }, [] { sharedMutex.unlock(); },
                                                 [] {
                                                     sharedPool = nullptr;
                                                     sharedMutex.unlock();
                                                 });
    (void)registered;
}

// One forEach call: the next index to hand out, the workers still running and the failure of
// the lowest index so far.
struct Batch {
    std::atomic<std::size_t> next{0};
    std::size_t count = 0;
    std::size_t workers = 0;
    void* body = nullptr;
    void (*call)(void*, std::size_t) = nullptr;
    std::mutex mutex;
    std::condition_variable done;
    std::size_t running = 0;
    std::size_t failedIndex = 0;
    std::exception_ptr failure;

    // Calls body(index), keeping the exception of the lowest index that throws.
    void callOne(std::size_t index)
    {
        try {
            call(body, index);
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!failure || index < failedIndex) {
                failure = std::current_exception();
                failedIndex = index;
            }
        }
    }

    void run()
    {
        for (;;) {
            std::size_t start = next.load(std::memory_order_relaxed);
            std::size_t take = 0;
            do {
                if (start >= count) {
                    finish();
                    return;
                }
                take = std::max<std::size_t>(1, (count - start) / (2 * workers));
            } while (!next.compare_exchange_weak(start, start + take, std::memory_order_relaxed));
            for (std::size_t index = start; index < start + take; ++index) {
                callOne(index);
            }
        }
    }

    void finish()
    {
        // Notified under the lock: the waiting caller cannot return, and destroy the batch,
        // before this worker is done with it.
        std::lock_guard lock(mutex);
        if (--running == 0) {
            done.notify_all();
        }
    }
};

} // namespace

ThreadPool& ThreadPool::getShared()
{
    registerForkHandlers();
    std::lock_guard lock(sharedMutex);
    if (sharedPool == nullptr) {
        sharedPool = new ThreadPool(std::max<std::uint64_t>(1, CPU::getHardwareConcurrency()));
    }
    return *sharedPool;
}

void ThreadPool::runEach(std::size_t count, std::size_t maxWorkers, void* body, void (*call)(void*, std::size_t),
                         void* beside, void (*callBeside)(void*))
{
    if (count == 0 && beside == nullptr) {
        return;
    }
    Batch batch;
    batch.count = count;
    batch.body = body;
    batch.call = call;
    if (currentPool == this || count == 0) {
        if (beside != nullptr) {
            callBeside(beside);
        }
        for (std::size_t index = 0; index < count; ++index) {
            batch.callOne(index);
        }
        if (batch.failure) {
            std::rethrow_exception(batch.failure);
        }
        return;
    }
    batch.workers = std::min({count, std::max<std::size_t>(maxWorkers, 1), workers.size()});
    batch.running = batch.workers;
    // Queued under one lock and woken afterwards, so that the first workers to wake do not wait
    // for the queue while the caller is still filling it.
    std::vector<Task> runs;
    runs.reserve(batch.workers);
    for (std::size_t worker = 0; worker < batch.workers; ++worker) {
        runs.emplace_back([&batch] { batch.run(); });
    }
    std::size_t queued = 0;
    try {
        std::lock_guard lock(queueMutex);
        FERUN_ASSERT(!stop);
        for (; queued < batch.workers; ++queued) {
            tasks.push_back(std::move(runs[queued]));
            std::lock_guard idleLock(idleMutex);
            ++queuedCount;
        }
    } catch (...) {
        // The tasks already queued use the batch on this stack: they must end before the
        // failure leaves.
        for (std::size_t worker = 0; worker < queued; ++worker) {
            queueCondition.notify_one();
        }
        std::unique_lock lock(batch.mutex);
        batch.running -= batch.workers - queued;
        batch.done.wait(lock, [&batch] { return batch.running == 0; });
        throw;
    }
    // A batch for every worker wakes them all in one call rather than one call each.
    if (batch.workers == workers.size()) {
        queueCondition.notify_all();
    } else {
        for (std::size_t worker = 0; worker < batch.workers; ++worker) {
            queueCondition.notify_one();
        }
    }
    std::exception_ptr besideFailure;
    if (beside != nullptr) {
        try {
            callBeside(beside);
        } catch (...) {
            besideFailure = std::current_exception();
        }
    }
    std::unique_lock lock(batch.mutex);
    batch.done.wait(lock, [&batch] { return batch.running == 0; });
    if (batch.failure) {
        std::rethrow_exception(batch.failure);
    }
    if (besideFailure) {
        std::rethrow_exception(besideFailure);
    }
}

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
    currentPool = this;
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
