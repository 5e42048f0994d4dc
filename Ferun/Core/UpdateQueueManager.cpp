#include "Ferun/Core/UpdateQueueManager.h"

#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Updatable.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace ferun::core {

namespace {

// Longer than the serial steps between a frame's phases (a queue's preparation, the scene's
// joining of its walk), short beside a frame: a worker that still waits after it sleeps.
constexpr std::chrono::microseconds phaseWatch{200};

// The low bits of the state word: a phase open for taking, a frame closed (the workers
// sleep), both for the stop.
constexpr std::uint32_t openBit = 1;
constexpr std::uint32_t closedBit = 2;
constexpr std::uint32_t stopBits = openBit | closedBit;

// Checks done() until it holds, offering the processor to others between batches of checks:
// on a machine with more running threads than processors, a watching thread must not keep
// the thread it waits for from running. Gives up after watch (never for a zero watch) and
// returns whether done() held. The clock is read once per batch: a check costs a few
// nanoseconds, the clock about twenty.
template <typename Done>
bool watchFor(Done done, std::chrono::nanoseconds watch)
{
    constexpr int checksPerBatch = 64;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        for (int check = 0; check < checksPerBatch; ++check) {
            if (done()) {
                return true;
            }
            CPU::relax();
        }
        std::this_thread::yield();
        if (watch > std::chrono::nanoseconds::zero() && std::chrono::steady_clock::now() - start >= watch) {
            return done();
        }
    }
}

} // namespace

UpdateQueueManager::UpdateQueueManager(std::uint32_t threadCount)
    : threadCount(std::max<std::uint32_t>(threadCount, 1))
{
    slots = std::make_unique<Slot[]>(slotCount);
    for (std::uint32_t slot = 0; slot < slotCount; ++slot) {
        slots[slot].shares = std::make_unique<Share[]>(this->threadCount);
    }
    // No frame yet: the workers sleep until the first phase.
    state.store(closedBit, std::memory_order_relaxed);
    workers.reserve(this->threadCount - 1);
    try {
        for (std::uint32_t index = 1; index < this->threadCount; ++index) {
            workers.emplace_back(&UpdateQueueManager::work, this, index);
        }
    } catch (...) {
        stop.store(true, std::memory_order_relaxed);
        publish((phase << 2) | stopBits);
        for (std::thread& worker : workers) {
            worker.join();
        }
        throw;
    }
}

UpdateQueueManager::~UpdateQueueManager()
{
    // A worker sees the flag with the state word that follows it, awake or asleep.
    stop.store(true, std::memory_order_relaxed);
    publish((phase << 2) | stopBits);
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

void UpdateQueueManager::run(double frameTime)
{
    try {
        for (const auto& queue : queues) {
            UpdateQueue::Items& items = queue->items;
            // An empty queue, or one that runs on this thread alone, needs no workers; a queue
            // limited to no thread updates nothing.
            if (items.empty() || queue->threadLimit == 0) {
                items.clear();
                continue;
            }
            if (queue->threadLimit == 1 || threadCount == 1) {
                try {
                    for (Updatable* updatable : items) {
                        updatable->update(updatable->getSpeed() * frameTime);
                    }
                } catch (...) {
                    items.clear();
                    throw;
                }
                items.clear();
                continue;
            }
            Slot& slot = preparePhase();
            slot.queue = queue.get();
            slot.body = nullptr;
            slot.call = nullptr;
            slot.frameTime = frameTime;
            // About sixteen runs a thread, so that items of very different cost still spread
            // evenly, and at most 64 items a run, so that no thread holds back a long tail.
            const std::uint32_t takers = queue->threadLimit;
            slot.chunkSize = std::clamp<std::size_t>(items.size() / (std::size_t{takers} * 16), 1, 64);
            try {
                runPhase(slot, items.size(), takers);
            } catch (...) {
                items.clear();
                throw;
            }
            items.clear();
        }
    } catch (...) {
        closeFrame();
        throw;
    }
    closeFrame();
}

UpdateQueueManager::Slot& UpdateQueueManager::preparePhase()
{
    ++phase;
    Slot& slot = slots[phase % slotCount];
    // The slot last held a phase several phases ago, and every item of it is done; a worker
    // late for it may still be looking at it, and finds it closed from now on.
    slot.phase.store(0, std::memory_order_seq_cst);
    watchFor([&slot] { return slot.readers.load(std::memory_order_seq_cst) == 0; }, std::chrono::nanoseconds::zero());
    return slot;
}

void UpdateQueueManager::runPhase(Slot& slot, std::size_t count, std::uint32_t takers)
{
    slot.total = count;
    slot.takers = takers;
    slot.done.store(0, std::memory_order_relaxed);
    for (std::uint32_t share = 0; share < takers; ++share) {
        slot.shares[share].next.store(count * share / takers, std::memory_order_relaxed);
        slot.shares[share].end = count * (share + 1) / takers;
    }
    const std::uint32_t word = (phase << 2) | openBit;
    slot.phase.store(word, std::memory_order_release);
    publish(word);
    std::size_t taken = 0;
    std::exception_ptr failure;
    try {
        take(slot, 0, taken);
    } catch (...) {
        // What this thread left of its share the workers take: the phase ends as always.
        failure = std::current_exception();
    }
    slot.done.fetch_add(taken, std::memory_order_acq_rel);
    watchFor([&slot, count] { return slot.done.load(std::memory_order_acquire) == count; },
             std::chrono::nanoseconds::zero());
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void UpdateQueueManager::closeFrame()
{
    // Not notified: a worker asleep stays so until the next frame's first phase wakes it, and
    // one still watching sees the word and sleeps at once.
    state.store((phase << 2) | closedBit, std::memory_order_release);
}

void UpdateQueueManager::publish(std::uint32_t word)
{
    state.store(word, std::memory_order_release);
    state.notify_all();
}

void UpdateQueueManager::runEach(std::size_t count, void* body, Call call)
{
    if (count == 0) {
        return;
    }
    if (threadCount == 1) {
        for (std::size_t index = 0; index < count; ++index) {
            call(body, index);
        }
        return;
    }
    Slot& slot = preparePhase();
    slot.queue = nullptr;
    slot.body = body;
    slot.call = call;
    slot.chunkSize = 1;
    runPhase(slot, count, threadCount);
}

void UpdateQueueManager::work(std::uint32_t index)
{
    // The open phase this worker took last: it waits for the next.
    std::uint32_t taken = 0;
    for (;;) {
        const std::uint32_t current = state.load(std::memory_order_acquire);
        if (stop.load(std::memory_order_relaxed)) {
            return;
        }
        if ((current & stopBits) == openBit && current != taken) {
            taken = current;
            Slot& slot = slots[(current >> 2) % slotCount];
            // Announced before the slot's phase is read, which thread 0 clears before it waits
            // for the slot to have no reader: either it waits for this one, or this one finds
            // the slot closed.
            slot.readers.fetch_add(1, std::memory_order_seq_cst);
            if (slot.phase.load(std::memory_order_seq_cst) == current && index < slot.takers) {
                std::size_t count = 0;
                take(slot, index, count);
                if (count > 0) {
                    slot.done.fetch_add(count, std::memory_order_acq_rel);
                }
            }
            slot.readers.fetch_sub(1, std::memory_order_release);
            continue;
        }
        // Within a frame the next phase follows within microseconds: watched for, then slept
        // on. At the end of a frame the worker sleeps at once.
        if ((current & closedBit) == 0
            && watchFor([this, current] { return state.load(std::memory_order_relaxed) != current; }, phaseWatch)) {
            continue;
        }
        state.wait(current, std::memory_order_acquire);
    }
}

void UpdateQueueManager::take(Slot& slot, std::uint32_t index, std::size_t& taken)
{
    // Runs of items from the shares' indices, the thread's own share first, then the others'
    // in turn. The slot was written before its phase was published, so the indices alone need
    // no ordering. A run counts as taken before its updates: one that throws is done with.
    const std::size_t run = slot.chunkSize;
    const std::uint32_t count = slot.takers;
    UpdateQueue* const queue = slot.queue;
    // Read once: a member would be read anew after every update, which the compiler cannot
    // see into.
    const double time = slot.frameTime;
    void* const context = slot.body;
    const Call call = slot.call;
    for (std::uint32_t step = 0; step < count; ++step) {
        Share& share = slot.shares[(index + step) % count];
        const std::size_t end = share.end;
        std::size_t first = share.next.load(std::memory_order_relaxed);
        for (;;) {
            // Near the share's end a thread takes half of what is left at most: the last runs
            // of the phase are short, and the threads that end it finish close together.
            std::size_t last = first;
            do {
                if (first >= end) {
                    break;
                }
                last = first + std::min(run, std::max<std::size_t>((end - first) / 2, 1));
            } while (!share.next.compare_exchange_weak(first, last, std::memory_order_relaxed));
            if (first >= end) {
                break;
            }
            taken += last - first;
            if (queue != nullptr) {
                Updatable* const* items = queue->items.data();
                for (std::size_t item = first; item < last; ++item) {
                    Updatable* updatable = items[item];
                    updatable->update(updatable->getSpeed() * time);
                }
            } else {
                for (std::size_t item = first; item < last; ++item) {
                    call(context, item);
                }
            }
            // Where the share goes on unless another thread took from it meanwhile.
            first = last;
        }
    }
}

} // namespace ferun::core
