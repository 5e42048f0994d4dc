#include "Ferun/Core/Barrier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

using ferun::core::Barrier;

namespace {

constexpr std::chrono::microseconds barrierWatch(100);

// Every thread arrives at every phase; one of them sometimes arrives late, after the others
// have gone to sleep, at once or after watching. Nobody may leave a phase before all have
// arrived, and nobody may miss its end.
TEST(Barrier, NoThreadLeavesAPhaseBeforeEveryThreadHasArrived)
{
    struct Case {
        std::uint64_t threads;
        int phases;
        // Every this many phases the last thread arrives after a sleep longer than the watch.
        int lateEvery;
        std::chrono::nanoseconds watch;
    };
    const std::vector<Case> cases{{1, 200, 7, barrierWatch},
                                  {2, 2000, 500, barrierWatch},
                                  {5, 2000, 300, barrierWatch},
                                  {8, 1000, 97, barrierWatch},
                                  {5, 500, 50, std::chrono::nanoseconds::zero()}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.threads << " threads, watching " << test.watch.count() << " ns");
        Barrier barrier(test.threads, test.watch);
        std::atomic<std::uint64_t> arrivals{0};
        std::atomic<int> early{0};
        std::vector<std::thread> threads;
        for (std::uint64_t index = 0; index < test.threads; ++index) {
            threads.emplace_back([&, index] {
                for (int phase = 0; phase < test.phases; ++phase) {
                    if (index + 1 == test.threads && phase % test.lateEvery == 0) {
                        std::this_thread::sleep_for(3 * barrierWatch);
                    }
                    arrivals.fetch_add(1);
                    barrier.wait();
                    if (arrivals.load() < static_cast<std::uint64_t>(phase + 1) * test.threads) {
                        early.fetch_add(1);
                    }
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(early.load(), 0);
        EXPECT_EQ(arrivals.load(), test.threads * static_cast<std::uint64_t>(test.phases));
    }
}

TEST(Barrier, ReleaseLetsTheSleepingAndEveryLaterArrivalGo)
{
    Barrier barrier(3, barrierWatch);
    std::atomic<int> through{0};
    std::thread waiting([&] {
        barrier.wait();
        through.fetch_add(1);
    });
    // Long enough for the waiting thread to stop watching and sleep.
    std::this_thread::sleep_for(5 * barrierWatch);
    barrier.release();
    waiting.join();
    barrier.wait();
    barrier.wait();
    EXPECT_EQ(through.load(), 1);
}

} // namespace
