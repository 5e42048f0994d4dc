#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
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

// The rates windowRate measures: the calls per second of all threads together, and what they
// would have been had every thread run at the rate of the slowest (what rateOf, which gives every
// thread the same share, reports).
struct WindowRate {
    double total = 0;
    double slowest = 0;
};

// Calls per second of all threads together over one window of time: every thread prepares its
// work (as for rateOf), all start at once and make calls, batchCalls at a time, until the window
// has closed; the rate adds up each thread's calls over its time since the common start.
//
// Where rateOf's slowest thread bounds the batch, this counts what the threads do together. On a
// shared or virtual machine one processor may run a loop that reads the caches at two thirds of
// the speed of the others, its core busy with work outside this process, while arithmetic on
// registers runs there at full speed: with a fixed share per thread that one processor sets the
// rate of all eight. The slowest thread's rate is kept beside the total, to show such a processor.
//
// Thread 0 keeps the time, between batches; the others only read the flag it sets, so the timed
// loop writes nothing shared. The results have a cache line each.
template <typename Prepare>
WindowRate windowRate(unsigned threads, std::chrono::nanoseconds window, int batchCalls, Prepare prepare)
{
    using Clock = std::chrono::steady_clock;
    struct alignas(64) Result {
        std::int64_t calls = 0;
        Clock::duration time{};
    };
    std::atomic<unsigned> ready{0};
    std::atomic<bool> go{false};
    std::atomic<bool> closed{false};
    Clock::time_point start;
    std::vector<Result> results(threads);
    std::vector<std::thread> workers;
    for (unsigned thread = 0; thread < threads; ++thread) {
        workers.emplace_back([&, thread] {
            auto work = prepare(thread);
            if (ready.fetch_add(1) + 1 == threads) {
                start = Clock::now();
                go.store(true, std::memory_order_release);
            }
            while (!go.load(std::memory_order_acquire)) {
            }
            std::int64_t calls = 0;
            do {
                work(batchCalls);
                calls += batchCalls;
                if (thread == 0 && Clock::now() - start >= window) {
                    closed.store(true, std::memory_order_relaxed);
                }
            } while (!closed.load(std::memory_order_relaxed));
            results[thread] = Result{calls, Clock::now() - start};
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    WindowRate rate;
    double slowest = std::numeric_limits<double>::infinity();
    for (const Result& result : results) {
        const double threadRate = double(result.calls) / std::chrono::duration<double>(result.time).count();
        rate.total += threadRate;
        slowest = std::min(slowest, threadRate);
    }
    rate.slowest = slowest * threads;
    return rate;
}

// Arithmetic on registers that shares nothing, calls at a time, for rateOf and windowRate.
inline auto arithmeticWork()
{
    return [](unsigned thread) {
        return [thread](int calls) {
            std::uint64_t value = thread;
            for (int call = 0; call < calls; ++call) {
                value = value * 6364136223846793005u + 1442695040888963407u;
            }
            benchmark::DoNotOptimize(value);
        };
    };
}

// Copies of 384 bytes within a 32 KB buffer of each thread's own, summed as they go, for rateOf:
// work in the first-level cache that shares nothing. On a virtual machine whose processors share
// their cores with other work it slows down as more threads run, where arithmetic on registers
// does not.
inline auto cacheCopyWork()
{
    return [](unsigned thread) {
        return [buffer = std::vector<std::uint64_t>(4096, thread)](int calls) mutable {
            constexpr std::size_t words = 48;
            std::uint64_t sum = 0;
            std::size_t at = 0;
            for (int call = 0; call < calls; ++call) {
                std::uint64_t copied[words];
                std::copy_n(buffer.data() + at, words, copied);
                for (const std::uint64_t word : copied) {
                    sum += word;
                }
                copied[0] = sum;
                at = (at + 64) % (buffer.size() / 2);
                std::copy_n(copied, words, buffer.data() + buffer.size() / 2 + at);
            }
            benchmark::DoNotOptimize(sum);
            benchmark::DoNotOptimize(buffer.data());
        };
    };
}

// Arithmetic that shares nothing, on the given number of threads at once: how far the machine
// itself scales at the moment, which other processes on a shared machine pull down.
inline double arithmeticRate(unsigned threads)
{
    return rateOf(threads, 20000000, arithmeticWork());
}

// cacheCopyWork on the given number of threads at once, as arithmeticRate.
inline double cacheCopyRate(unsigned threads)
{
    return rateOf(threads, 500000, cacheCopyWork());
}

} // namespace ferun::bench
