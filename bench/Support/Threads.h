#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace ferun::bench {

// Calls per second of all threads together: every thread prepares its work (prepare(thread)
// returns a callable taking the number of calls), then all start at once; the slowest thread
// bounds the wall time of the batch.
//
// The last thread to be ready starts them all, and the calling thread sleeps in join from the
// moment it has made them: had it waited for them by spinning, one thread per hardware thread
// would have been one runnable thread too many, and the scheduler could start the batch with two
// of them on one processor, which halves the rate of the slowest.
template <typename Prepare>
double rateOf(unsigned threads, int callsPerThread, Prepare prepare)
{
    using Clock = std::chrono::steady_clock;
    std::atomic<unsigned> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    std::vector<Clock::duration> times(threads);
    for (unsigned thread = 0; thread < threads; ++thread) {
        workers.emplace_back([&, thread] {
            auto work = prepare(thread);
            if (ready.fetch_add(1) + 1 == threads) {
                go.store(true);
            }
            while (!go.load()) {
            }
            const auto start = Clock::now();
            work(callsPerThread);
            times[thread] = Clock::now() - start;
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    const double seconds = std::chrono::duration<double>(*std::max_element(times.begin(), times.end())).count();
    return double(threads) * callsPerThread / seconds;
}

// Arithmetic that shares nothing, on the given number of threads at once: how far the machine
// itself scales at the moment, which other processes on a shared machine pull down.
inline double arithmeticRate(unsigned threads)
{
    return rateOf(threads, 20000000, [](unsigned thread) {
        return [thread](int calls) {
            std::uint64_t value = thread;
            for (int call = 0; call < calls; ++call) {
                value = value * 6364136223846793005u + 1442695040888963407u;
            }
            benchmark::DoNotOptimize(value);
        };
    });
}

} // namespace ferun::bench
