#pragma once

#include "Ferun/Core/Barrier.h"
#include "Ferun/Core/UpdateQueue.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ferun::core {

// Runs named queues of Updatables once per frame on a fixed group of threads, queue after
// queue in the order they were added, with a barrier between queues so that every item of
// one queue has finished before the next queue begins. Thread 0 is the caller of run; the
// others are workers. Between frames they sleep; within a frame (from the first forEach or
// queue that needs them to the end of run) they watch for the next queue a little while
// before sleeping, since the queues follow one another within microseconds and a sleeping
// thread takes tens of them to wake.
class UpdateQueueManager {
public:
    // A thread count of 0 is raised to 1: a barrier for no thread would never complete.
    explicit UpdateQueueManager(std::uint32_t threadCount);
    UpdateQueueManager(const UpdateQueueManager&) = delete;
    UpdateQueueManager& operator=(const UpdateQueueManager&) = delete;
    // Destroys the queues but not their items.
    ~UpdateQueueManager();

    // Throws for a name already added; the thread limit is lowered to the thread count.
    void add(std::unique_ptr<UpdateQueue> queue);
    UpdateQueue& get(const std::string& name) const;

    // Updates every item of every queue once with frameTime times its speed, then empties the
    // queues. One thread at a time, never from inside an update.
    void run(double frameTime);

    // Calls body(index) once for every index in [0, count) on the manager's threads, the
    // caller's among them, and returns when every call has returned. Each thread starts on a
    // run of neighbouring indices of its own, in the same split as a queue's items, then helps
    // with the others'. The calls must not throw. Between runs only, like run.
    template <typename Body>
    void forEach(std::size_t count, Body&& body)
    {
        auto* context = &body;
        runEach(count, const_cast<void*>(static_cast<const void*>(context)),
                [](void* callable, std::size_t index) noexcept { (*static_cast<decltype(context)>(callable))(index); });
    }

    std::uint32_t getThreadCount() const { return threadCount; }

private:
    // A thread's share of a queue: a run of neighbouring items it takes first, and others take
    // from once their own share is done. On a line of its own: the share's owner steps through
    // it without taking the line from the other threads.
    struct alignas(64) Share {
        // The first item of the share not yet taken.
        std::atomic<std::size_t> next{0};
        std::size_t end = 0;
    };

    using Call = void (*)(void*, std::size_t) noexcept;

    void runEach(std::size_t count, void* body, Call call);
    // Thread 0's side of a phase the workers share, and the meeting that sends them back to
    // sleep until the next frame.
    void beginPhase();
    void closeFrame();
    void work(std::uint32_t index);
    // Splits count items (or indices) into one share per taking thread.
    void shareItems(std::size_t count, std::uint32_t takers);
    void takeItems(std::uint32_t index);
    void takeIndices(std::uint32_t index);
    // Hands visit(first, last) the runs this thread takes, its own share first.
    template <typename Visit>
    void takeRuns(std::uint32_t index, Visit&& visit);

    // Written by thread 0 before it arrives at a barrier and read by the workers after they
    // leave it; the barrier orders those accesses.
    UpdateQueue* currentQueue = nullptr;
    // forEach's body when no queue is current; written and read as currentQueue is.
    void* body = nullptr;
    Call call = nullptr;
    // The workers wait for a frame at the first, and for the phases within one at the second.
    Barrier frameBarrier;
    Barrier phaseBarrier;
    // Thread 0's: whether the workers are within a frame.
    bool frameOpen = false;
    // Set by thread 0 for the meeting that ends a frame; cleared once the next has begun.
    bool closing = false;
    double frameTime = 0.0;
    // Written by thread 0 with currentQueue, as are the shares' bounds.
    std::size_t chunkSize = 1;
    std::uint32_t shareCount = 1;
    // Threads take runs of chunkSize items with one atomic addition each, a lock per item cost
    // more than a small update itself, and first from their own share: the items a queue holds
    // follow the scene's tree, so a thread updates the same part of it in every queue (a squad,
    // then its members, then their weapons) and finds it in its own cache.
    std::unique_ptr<Share[]> shares;
    std::vector<std::unique_ptr<UpdateQueue>> queues;
    std::unordered_map<std::string, UpdateQueue*> queuesByName;
    // Atomic because a worker tests it at the top of its loop, outside the barrier.
    std::atomic<bool> stop{false};
    std::uint32_t threadCount;
    std::vector<std::thread> workers;
};

} // namespace ferun::core
