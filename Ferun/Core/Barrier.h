#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace ferun::core {

// A reusable meeting point for a fixed number of threads: the last arrival of a phase wakes
// the others and the barrier is ready for the next phase at once.
//
// A thread woken from sleep takes tens of microseconds to run again. Threads that meet many
// times in a few milliseconds can have a waiting thread watch the phase for a short while first,
// so that it sleeps only when the phase lasts longer.
class Barrier {
public:
    // watch: how long a waiting thread watches the phase before it sleeps (none by default).
    // yielding: the watching thread offers its processor to others between checks, so that on
    // a machine with more running threads than processors it does not keep the thread it
    // waits for from running.
    explicit Barrier(std::uint64_t threshold, std::chrono::nanoseconds watch = std::chrono::nanoseconds::zero(),
                     bool yielding = false);
    Barrier(const Barrier&) = delete;
    Barrier& operator=(const Barrier&) = delete;
    // Releases every waiting thread.
    ~Barrier();

    void wait();

    // Ends the current phase for everyone waiting and lets every later arrival pass at once.
    // Shutting down needs both: a thread that was just on its way to the barrier when the
    // release came must not wait there for ever while its owner joins it.
    void release();

private:
    std::condition_variable condition;
    std::uint64_t remaining;
    // Changed only under the mutex; read without it while watching.
    std::atomic<std::uint64_t> generation{0};
    std::mutex mutex;
    std::uint64_t threshold;
    std::chrono::nanoseconds watch;
    bool yielding;
    bool released = false;
};

} // namespace ferun::core
