#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using ferun::core::ThreadPool;

namespace {

// A gate that tasks wait at until the test opens it, so a test controls what is still queued
// without sleeping.
class Gate {
public:
    void open() { promise.set_value(); }
    void pass() const { future.wait(); }

private:
    std::promise<void> promise;
    std::shared_future<void> future = promise.get_future().share();
};

TEST(ThreadPool, OneWorkerRunsTasksInQueueOrder)
{
    std::vector<int> order;
    {
        ThreadPool pool(1);
        for (int index = 0; index < 50; ++index) {
            pool.enqueue([&order, index] { order.push_back(index); });
        }
        pool.wait();
        EXPECT_EQ(order.size(), 50u);
    }
    for (int index = 0; index < 50; ++index) {
        EXPECT_EQ(order[index], index);
    }
}

TEST(ThreadPool, DestructionRunsEveryQueuedTask)
{
    std::atomic<int> done{0};
    Gate gate;
    {
        ThreadPool pool(3);
        for (int index = 0; index < 3; ++index) {
            pool.enqueue([&] {
                gate.pass();
                ++done;
            });
        }
        for (int index = 0; index < 200; ++index) {
            pool.enqueue([&] { ++done; });
        }
        gate.open();
    }
    EXPECT_EQ(done.load(), 203);
}

TEST(ThreadPool, AStoppingPoolRefusesNewTasks)
{
    std::atomic<int> accepted{0};
    std::atomic<int> ran{0};
    std::string refusal;
    bool futureRefused = false;
    Gate started;
    auto pool = std::make_unique<ThreadPool>(2);
    ThreadPool* raw = pool.get();
    // The task keeps queueing until the destructor's stop turns it away; everything accepted
    // before that still runs.
    raw->enqueue([&] {
        started.open();
        for (;;) {
            try {
                raw->enqueue([&] { ++ran; });
                ++accepted;
            } catch (const ferun::core::Exception& exception) {
                refusal = exception.what();
                break;
            }
            std::this_thread::yield();
        }
        try {
            raw->enqueueWithFuture([] { return 1; });
        } catch (const ferun::core::Exception&) {
            futureRefused = true;
        }
    });
    started.pass();
    testing::internal::CaptureStderr();
    pool.reset();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(refusal.find("Assertion \"!stop\" failed."), std::string::npos) << refusal;
    EXPECT_TRUE(futureRefused);
    EXPECT_EQ(ran.load(), accepted.load());
}

TEST(ThreadPool, WaitCoversTasksQueuedByTasks)
{
    ThreadPool pool(4);
    pool.wait(); // nothing to wait for
    std::atomic<int> done{0};
    Gate gate;
    for (int index = 0; index < 20; ++index) {
        pool.enqueue([&] {
            gate.pass();
            // Queued while the test already waits; wait must cover it too.
            pool.enqueue([&] { ++done; });
            ++done;
        });
    }
    std::thread opener([&] { gate.open(); });
    pool.wait();
    EXPECT_EQ(done.load(), 40);
    opener.join();
}

struct Resource {
    int value;
    int twice() const { return value * 2; }
    void add(int amount) { value += amount; }
};

TEST(ThreadPool, FuturesCarryResultsAndExceptions)
{
    ThreadPool pool(2);
    const Resource resource{21};
    auto member = pool.enqueueWithFuture(&Resource::twice, &resource);
    auto failing = pool.enqueueWithFuture([]() -> int { throw std::runtime_error("job failed"); });
    auto moveOnly = pool.enqueueWithFuture([](std::unique_ptr<int> owned) { return *owned + 1; }, std::make_unique<int>(4));
    Resource shared{1};
    auto byReference = pool.enqueueWithFuture(&Resource::add, std::ref(shared), 5);
    Resource copied{1};
    auto byCopy = pool.enqueueWithFuture(&Resource::add, copied, 5);

    EXPECT_EQ(member.get(), 42);
    try {
        failing.get();
        FAIL() << "the job's exception was lost";
    } catch (const std::runtime_error& exception) {
        EXPECT_STREQ(exception.what(), "job failed");
    }
    EXPECT_EQ(moveOnly.get(), 5);
    byReference.get();
    byCopy.get();
    EXPECT_EQ(shared.value, 6);
    EXPECT_EQ(copied.value, 1);
    // The pool goes on after a failed job.
    EXPECT_EQ(pool.enqueueWithFuture([] { return 7; }).get(), 7);
}

TEST(ThreadPool, ZeroThreadsMeansOne)
{
    ThreadPool pool(0);
    EXPECT_EQ(pool.getThreadCount(), 1u);
    EXPECT_EQ(pool.enqueueWithFuture([] { return 3; }).get(), 3);
    pool.wait();
}

TEST(ThreadPool, ForEachRunsEveryIndexOnceOnTheWorkers)
{
    ThreadPool pool(4);
    struct Case {
        std::size_t count;
        std::size_t maxWorkers;
    };
    for (const Case& c : {Case{0, 4}, Case{1, 4}, Case{3, 8}, Case{1000, 2}, Case{10007, 4}, Case{50, 0}}) {
        std::vector<std::atomic<int>> calls(c.count);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        pool.forEach(c.count, c.maxWorkers, [&](std::size_t index) {
            ++calls[index];
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        });
        for (std::size_t index = 0; index < c.count; ++index) {
            ASSERT_EQ(calls[index].load(), 1) << c.count << " " << index;
        }
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u) << c.count;
        EXPECT_LE(threads.size(), std::max<std::size_t>(1, std::min(c.count, c.maxWorkers))) << c.count;
    }
}

TEST(ThreadPool, ForEachFromATaskOfThePoolRunsOnThatTask)
{
    // Both workers wait in an outer forEach for inner ones: run on the pool, the inner calls
    // would have no worker left.
    ThreadPool pool(2);
    std::atomic<int> inner{0};
    pool.forEach(2, 2, [&](std::size_t) {
        const std::thread::id self = std::this_thread::get_id();
        pool.forEach(100, 2, [&](std::size_t) {
            EXPECT_EQ(std::this_thread::get_id(), self);
            ++inner;
        });
    });
    EXPECT_EQ(inner.load(), 200);
    // The pool itself is unchanged: a task still runs, and wait still returns.
    EXPECT_EQ(pool.enqueueWithFuture([] { return 1; }).get(), 1);
    pool.wait();
}

TEST(ThreadPool, ForEachRunsEveryCallAndRethrowsTheFailureOfTheLowestIndex)
{
    ThreadPool pool(4);
    // On the workers, and from a task of the pool, where the calls run on that task.
    for (const bool nested : {false, true}) {
        std::vector<std::atomic<int>> calls(1000);
        const auto body = [&calls](std::size_t index) {
            ++calls[index];
            if (index == 3 || index == 700 || index == 999) {
                throw std::runtime_error(std::to_string(index));
            }
        };
        std::string failure;
        const auto run = [&] {
            try {
                pool.forEach(calls.size(), 4, body);
            } catch (const std::runtime_error& error) {
                failure = error.what();
            }
        };
        if (nested) {
            pool.enqueueWithFuture(run).get();
        } else {
            run();
        }
        EXPECT_EQ(failure, "3") << nested;
        for (std::size_t index = 0; index < calls.size(); ++index) {
            ASSERT_EQ(calls[index].load(), 1) << nested << " " << index;
        }
    }
}

TEST(ThreadPool, ForEachRunsBesideOnTheCallerWhileTheWorkersCall)
{
    ThreadPool pool(4);
    struct Case {
        std::size_t count;
        std::size_t maxWorkers;
        bool nested;
    };
    for (const Case& c : {Case{0, 4, false}, Case{1, 4, false}, Case{1000, 2, false}, Case{1000, 8, false},
                          Case{1000, 4, true}}) {
        std::vector<std::atomic<int>> calls(c.count);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        std::vector<std::thread::id> besideThreads;
        // The first call waits for beside: a caller that ran beside only after the calls would
        // leave it waiting out the time limit.
        std::promise<void> besideRan;
        const std::shared_future<void> besideDone = besideRan.get_future().share();
        std::atomic<bool> waitedInVain{false};
        std::thread::id caller;
        const auto run = [&] {
            caller = std::this_thread::get_id();
            pool.forEach(
                c.count, c.maxWorkers,
                [&](std::size_t index) {
                    if (index == 0 &&
                        besideDone.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
                        waitedInVain = true;
                    }
                    ++calls[index];
                    std::lock_guard lock(mutex);
                    threads.insert(std::this_thread::get_id());
                },
                [&] {
                    {
                        std::lock_guard lock(mutex);
                        besideThreads.push_back(std::this_thread::get_id());
                    }
                    besideRan.set_value();
                });
        };
        if (c.nested) {
            pool.enqueueWithFuture(run).get();
        } else {
            run();
        }
        ASSERT_EQ(besideThreads.size(), 1u) << c.count;
        EXPECT_EQ(besideThreads[0], caller) << c.count;
        EXPECT_FALSE(waitedInVain.load()) << c.count;
        for (std::size_t index = 0; index < c.count; ++index) {
            ASSERT_EQ(calls[index].load(), 1) << c.count << " " << index;
        }
        if (c.nested) {
            EXPECT_EQ(threads, std::set<std::thread::id>{caller});
        } else {
            EXPECT_EQ(threads.count(caller), 0u) << c.count;
            EXPECT_LE(threads.size(), std::min(c.count, c.maxWorkers)) << c.count;
        }
    }
}

TEST(ThreadPool, ForEachReportsACallsFailureBeforeBesidesAndBesidesAfterEveryCall)
{
    ThreadPool pool(4);
    struct Case {
        std::size_t count;
        bool callFails;
        std::string expected;
    };
    for (const Case& c : {Case{1000, true, "3"}, Case{1000, false, "beside"}, Case{0, false, "beside"}}) {
        std::vector<std::atomic<int>> calls(c.count);
        std::string failure;
        try {
            pool.forEach(
                c.count, 4,
                [&](std::size_t index) {
                    ++calls[index];
                    if (c.callFails && (index == 3 || index == 999)) {
                        throw std::runtime_error(std::to_string(index));
                    }
                },
                [] { throw std::runtime_error("beside"); });
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
        EXPECT_EQ(failure, c.expected) << c.count;
        for (std::size_t index = 0; index < c.count; ++index) {
            ASSERT_EQ(calls[index].load(), 1) << c.count << " " << index;
        }
    }
    EXPECT_EQ(pool.enqueueWithFuture([] { return 1; }).get(), 1);
    pool.wait();
}

TEST(ThreadPool, TheSharedPoolLastsAndAForkedChildGetsItsOwn)
{
    ThreadPool& shared = ThreadPool::getShared();
    EXPECT_EQ(&ThreadPool::getShared(), &shared);
    EXPECT_GE(shared.getThreadCount(), 1u);
    std::atomic<int> parentCalls{0};
    shared.forEach(64, 8, [&](std::size_t) { ++parentCalls; });
    EXPECT_EQ(parentCalls.load(), 64);

    // The child has none of the parent's workers; work handed to the shared pool there must
    // still run. Every worker is parked in a task while the process forks, so that none is
    // inside the allocator, whose locks the sanitizer's fork does not take.
    std::atomic<std::size_t> parked{0};
    Gate gate;
    for (std::size_t worker = 0; worker < shared.getThreadCount(); ++worker) {
        shared.enqueue([&] {
            ++parked;
            gate.pass();
        });
    }
    while (parked.load() != shared.getThreadCount()) {
        std::this_thread::yield();
    }
    const pid_t child = fork();
    if (child == 0) {
        std::atomic<int> calls{0};
        ThreadPool::getShared().forEach(64, 8, [&](std::size_t) { ++calls; });
        _exit(calls.load() == 64 ? 0 : 1);
    }
    gate.open();
    // The parked tasks use the gate until they end.
    shared.wait();
    ASSERT_GE(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
