#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Renderer.h"

#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

using ferun::test::VideoHarness;
using ferun::video::DeletionQueue;

namespace {

// What the deletables saw when they were destroyed.
struct Record {
    std::mutex mutex;
    std::vector<std::string> destroyed;
    std::vector<std::thread::id> threads;

    std::vector<std::string> getDestroyed()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return destroyed;
    }

    // The worker destroys on its own time.
    bool waitFor(std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (getDestroyed().size() < count) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

class Probe : public ferun::core::Deletable {
public:
    Probe(Record& record, std::string name, bool asynchronous = true)
        : record(record), name(std::move(name)), asynchronous(asynchronous)
    {
    }
    ~Probe() override
    {
        std::lock_guard<std::mutex> lock(record.mutex);
        record.destroyed.push_back(name);
        record.threads.push_back(std::this_thread::get_id());
    }
    bool isDeletable() const override { return *ready; }
    bool isAsynchronouslyDeletable() const override { return asynchronous; }

    // Shared, so the test can let it go after handing it over.
    std::shared_ptr<bool> ready = std::make_shared<bool>(true);

private:
    Record& record;
    std::string name;
    bool asynchronous;
};

// A deletable whose destruction hands another one to the queue, as a resource that owns
// GPU objects of its own would.
class Chain : public ferun::core::Deletable {
public:
    Chain(Record& record, DeletionQueue& queue) : record(record), queue(queue) {}
    ~Chain() override { queue.add(std::make_unique<Probe>(record, "from chain")); }
    bool isDeletable() const override { return true; }
    bool isAsynchronouslyDeletable() const override { return false; }

private:
    Record& record;
    DeletionQueue& queue;
};

} // namespace

TEST(DeletionQueue, ObjectsWaitForTheirSlotAndDieOnTheRightThread)
{
    Record record;
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Renderer& renderer = harness.getRenderer();
    DeletionQueue& queue = harness.getVideo().getDeletionQueue();

    auto held = std::make_unique<Probe>(record, "held");
    const std::shared_ptr<bool> heldFlag = held->ready;
    *heldFlag = false;
    queue.add(std::make_unique<Probe>(record, "worker"));
    queue.add(std::make_unique<Probe>(record, "main", false));
    queue.add(std::move(held));
    queue.add(std::make_unique<Chain>(record, queue));
    EXPECT_EQ(queue.getWaitingCount(), 4u);

    renderer.advanceToNextFrame();
    EXPECT_TRUE(record.getDestroyed().empty());
    renderer.advanceToNextFrame();
    // The ones that must stay on this thread died inside the advance.
    std::vector<std::string> destroyed = record.getDestroyed();
    const auto mainAt = std::find(destroyed.begin(), destroyed.end(), "main") - destroyed.begin();
    ASSERT_LT(mainAt, static_cast<long>(destroyed.size()));
    EXPECT_EQ(record.threads[static_cast<std::size_t>(mainAt)], std::this_thread::get_id());
    ASSERT_TRUE(record.waitFor(2));
    destroyed = record.getDestroyed();
    const auto workerAt = std::find(destroyed.begin(), destroyed.end(), "worker") - destroyed.begin();
    ASSERT_LT(workerAt, static_cast<long>(destroyed.size()));
    EXPECT_NE(record.threads[static_cast<std::size_t>(workerAt)], std::this_thread::get_id());
    // The object that is not ready stays; the one the chain handed over waits for its slot.
    EXPECT_EQ(std::count(destroyed.begin(), destroyed.end(), "held"), 0);
    EXPECT_EQ(queue.getWaitingCount(), 2u);

    *heldFlag = true;
    renderer.advanceToNextFrame();
    renderer.advanceToNextFrame();
    ASSERT_TRUE(record.waitFor(4));
    EXPECT_EQ(queue.getWaitingCount(), 0u);
}

TEST(DeletionQueue, DeleteAllTakesWaitingObjectsAndTheQueueGoesOn)
{
    Record record;
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Renderer& renderer = harness.getRenderer();
    DeletionQueue& queue = harness.getVideo().getDeletionQueue();
    queue.add(std::make_unique<Probe>(record, "a"));
    renderer.advanceToNextFrame();
    queue.add(std::make_unique<Probe>(record, "b", false));
    // What a destroyed object hands over goes too, as a retired texture's image and descriptor
    // set must before their pool and device.
    queue.add(std::make_unique<Chain>(record, queue));
    queue.deleteAll();
    EXPECT_EQ(record.getDestroyed(), (std::vector<std::string>{"a", "b", "from chain"}));
    EXPECT_EQ(record.threads, (std::vector<std::thread::id>(3, std::this_thread::get_id())));
    EXPECT_EQ(queue.getWaitingCount(), 0u);

    queue.add(std::make_unique<Probe>(record, "c"));
    renderer.advanceToNextFrame();
    renderer.advanceToNextFrame();
    EXPECT_TRUE(record.waitFor(4));

    // What is still queued when the video system goes is destroyed with it.
    queue.add(std::make_unique<Probe>(record, "d"));
    harness.destroyVideo();
    EXPECT_EQ(record.getDestroyed().size(), 5u);
}

TEST(DeletionQueue, ThreadsAddWhileFramesAdvance)
{
    Record record;
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::Renderer& renderer = harness.getRenderer();
    DeletionQueue& queue = harness.getVideo().getDeletionQueue();
    constexpr int perThread = 300;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 3; ++thread) {
        threads.emplace_back([&queue, &record, thread] {
            for (int index = 0; index < perThread; ++index) {
                queue.add(std::make_unique<Probe>(record, std::to_string(thread), index % 4 != 0));
            }
        });
    }
    for (int frame = 0; frame < 200; ++frame) {
        renderer.advanceToNextFrame();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    renderer.advanceToNextFrame();
    renderer.advanceToNextFrame();
    EXPECT_TRUE(record.waitFor(3 * perThread));
    EXPECT_EQ(queue.getWaitingCount(), 0u);
}
