#include "Ferun/Core/Barrier.h"

#include "Ferun/Core/CPU.h"

#include <chrono>
#include <thread>

namespace ferun::core {

Barrier::Barrier(std::uint64_t threshold, std::chrono::nanoseconds watch, bool yielding)
    : remaining(threshold), threshold(threshold), watch(watch), yielding(yielding)
{
}

Barrier::~Barrier() { release(); }

void Barrier::wait()
{
    std::unique_lock lock(mutex);
    if (released) {
        return;
    }
    const std::uint64_t arrivalGeneration = generation.load(std::memory_order_relaxed);
    if (--remaining == 0) {
        remaining = threshold;
        generation.store(arrivalGeneration + 1, std::memory_order_release);
        // Under the lock: a thread that watched the phase end may return and let the barrier
        // be destroyed before this one is done with it.
        condition.notify_all();
        return;
    }
    if (watch > std::chrono::nanoseconds::zero()) {
        lock.unlock();
        // The clock is read once per batch of checks: a check costs a few nanoseconds, the
        // clock about twenty.
        constexpr int checksPerReading = 64;
        const auto watchedUntil = std::chrono::steady_clock::now() + watch;
        do {
            for (int check = 0; check < checksPerReading; ++check) {
                if (generation.load(std::memory_order_acquire) != arrivalGeneration) {
                    return;
                }
                CPU::relax();
            }
            if (yielding) {
                std::this_thread::yield();
            }
        } while (std::chrono::steady_clock::now() < watchedUntil);
        lock.lock();
    }
    condition.wait(lock, [this, arrivalGeneration] {
        return generation.load(std::memory_order_relaxed) != arrivalGeneration;
    });
}

void Barrier::release()
{
    {
        std::lock_guard lock(mutex);
        released = true;
        remaining = threshold;
        generation.fetch_add(1, std::memory_order_release);
    }
    condition.notify_all();
}

} // namespace ferun::core
