#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace ferun::core {

// A reusable meeting point for a fixed number of threads: the last arrival of a phase wakes
// the others and the barrier is ready for the next phase at once.
//
// A thread woken from sleep takes tens of microseconds to run again, and the threads that meet
// here often meet many times in a few milliseconds: a waiting thread first watches the phase for
// a short while and sleeps only when the phase lasts longer.
class Barrier {
public:
    // How long a waiting thread watches the phase before it sleeps.
    static constexpr std::uint64_t spinNanoseconds = 100'000;

    explicit Barrier(std::uint64_t threshold);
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
    bool released = false;
};

} // namespace ferun::core
