#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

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

} // namespace
