#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace ferun::core {

// A reusable meeting point for a fixed number of threads: the last arrival of a phase wakes
// the others and the barrier is ready for the next phase at once.
class Barrier {
public:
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
    std::uint64_t generation = 0;
    std::mutex mutex;
    std::uint64_t threshold;
    bool released = false;
};

} // namespace ferun::core
