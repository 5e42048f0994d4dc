#pragma once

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
// queue in the order they were added: every item of one queue has finished before the next
// queue begins. Thread 0 is the caller of run; the others are workers. Each queue (or forEach)
// is a phase that thread 0 publishes with a number; the workers that see it take items, and
// thread 0 goes on once every item is done, whether or not every worker came: a worker still
// waking, or waiting for a processor on a busy machine, holds back no one. Between frames the
// workers sleep; within a frame they watch for the next phase a little while before sleeping,
// since the phases follow one another within microseconds and a sleeping thread takes tens of
// them to wake.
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
    // A thread's share of a phase: a run of neighbouring items it takes first, and others take
    // from once their own share is done. On a line of its own: the share's owner steps through
    // it without taking the line from the other threads.
    struct alignas(64) Share {
        // The first item of the share not yet taken.
        std::atomic<std::size_t> next{0};
        std::size_t end = 0;
    };

    using Call = void (*)(void*, std::size_t) noexcept;

    // What a phase hands out. Phases take their slots in turn, so that a worker late for one
    // phase finds its slot as it was and leaves it untouched by the next ones.
    struct Slot {
        // The phase the slot holds, or none while thread 0 writes it.
        alignas(64) std::atomic<std::uint32_t> phase{0};
        // Workers reading the slot: thread 0 writes it anew only once none is.
        alignas(64) std::atomic<std::uint32_t> readers{0};
        // Items (or indices) done; the phase is over at total.
        alignas(64) std::atomic<std::size_t> done{0};
        // Written by thread 0 before the phase is published, read after it.
        UpdateQueue* queue = nullptr;
        // forEach's body when no queue is given.
        void* body = nullptr;
        Call call = nullptr;
        double frameTime = 0.0;
        std::size_t total = 0;
        std::size_t chunkSize = 1;
        std::uint32_t takers = 1;
        std::unique_ptr<Share[]> shares;
    };

    static constexpr std::uint32_t slotCount = 4;

    void runEach(std::size_t count, void* body, Call call);
    // Thread 0's side of a phase: hands out the slot's items, takes its own share and waits
    // for the rest; rethrows what its own updates threw once the phase is over.
    Slot& preparePhase();
    void runPhase(Slot& slot, std::size_t count, std::uint32_t takers);
    // The end of a frame: the workers sleep at once instead of watching for another phase.
    void closeFrame();
    void publish(std::uint32_t word);
    void work(std::uint32_t index);
    // Updates what a thread takes of the slot's items (or indices), its own share first, and
    // adds the count it took to taken.
    static void take(Slot& slot, std::uint32_t index, std::size_t& taken);

    // The phase published last and whether it is open for taking, as one word: the phase
    // number times four, plus 1 for an open phase, 2 for a closed frame or a stop.
    std::atomic<std::uint32_t> state{0};
    // Thread 0's: the number of the last phase published.
    std::uint32_t phase = 0;
    std::unique_ptr<Slot[]> slots;
    std::vector<std::unique_ptr<UpdateQueue>> queues;
    std::unordered_map<std::string, UpdateQueue*> queuesByName;
    // Set before the last state is published: workers see it once they see that.
    std::atomic<bool> stop{false};
    std::uint32_t threadCount;
    std::vector<std::thread> workers;
};

} // namespace ferun::core
