#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Updatable.h"
#include "Ferun/Core/UpdateQueueManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using ferun::core::Updatable;
using ferun::core::UpdateQueue;
using ferun::core::UpdateQueueManager;

namespace {

const std::vector<std::string> sceneQueueNames = {"Serial", "Parallel0", "Parallel1", "Parallel2", "Parallel3", "Parallel4"};

// The queues the game's scene adds, in its order.
void addSceneQueues(UpdateQueueManager& manager, std::uint32_t hardwareThreads)
{
    for (const std::string& name : sceneQueueNames) {
        manager.add(std::make_unique<UpdateQueue>(name, name == "Serial" ? 1 : hardwareThreads));
    }
}

// Shared record of one run: which items ran, in which order, on which thread.
struct Record {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // Items finished per queue, to see that a queue begins only after the previous one ended.
    std::vector<int> finishedPerQueue = std::vector<int>(sceneQueueNames.size(), 0);
    std::vector<int> sizes = std::vector<int>(sceneQueueNames.size(), 0);
    int violations = 0;
};

class Item : public Updatable {
public:
    Item(Record& record, int id, int queue, double speed = 1.0) : record(&record), id(id), queue(queue), speed(speed) {}

    double getSpeed() const override { return speed; }
    void update(double elapsedTime) override
    {
        std::lock_guard lock(record->mutex);
        for (int earlier = 0; earlier < queue; ++earlier) {
            if (record->finishedPerQueue[earlier] != record->sizes[earlier]) {
                ++record->violations;
            }
        }
        ++updates;
        lastTime = elapsedTime;
        record->order.push_back(id);
        record->threads.push_back(std::this_thread::get_id());
        ++record->finishedPerQueue[queue];
    }

    Record* record;
    int id;
    int queue;
    double speed;
    int updates = 0;
    double lastTime = -1.0;
};

TEST(UpdateQueueManager, OneThreadUpdatesEverythingOnTheCaller)
{
    UpdateQueueManager manager(1);
    addSceneQueues(manager, 1);
    Record record;
    Item normal(record, 0, 1);
    Item half(record, 1, 1, 0.5);
    Item frozen(record, 2, 1, 0.0);
    for (Item* item : {&normal, &half, &frozen}) {
        manager.get("Parallel0").add(item);
    }
    record.sizes[1] = 3;
    manager.run(0.25);
    EXPECT_EQ(normal.lastTime, 0.25);
    EXPECT_EQ(half.lastTime, 0.125);
    EXPECT_EQ(frozen.lastTime, 0.0);
    EXPECT_EQ(record.order, (std::vector<int>{0, 1, 2}));
    for (const std::thread::id& thread : record.threads) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
    // The run emptied the queues: a second one updates nothing.
    manager.run(0.25);
    EXPECT_EQ(normal.updates, 1);
    EXPECT_EQ(manager.get("Parallel0").getItemCount(), 0u);
}

TEST(UpdateQueueManager, QueuesRunInOrderEachItemOnce)
{
    constexpr std::uint32_t threads = 4;
    UpdateQueueManager manager(threads);
    addSceneQueues(manager, threads);
    for (int frame = 0; frame < 20; ++frame) {
        Record record;
        std::vector<std::unique_ptr<Item>> items;
        for (std::size_t queue = 0; queue < sceneQueueNames.size(); ++queue) {
            // One parallel queue long enough that threads take full runs of items and a short
            // last one.
            const int count = queue == 0 ? 30 : queue == 1 ? 5003 : 100 + 37 * static_cast<int>(queue);
            record.sizes[queue] = count;
            for (int index = 0; index < count; ++index) {
                items.push_back(std::make_unique<Item>(record, static_cast<int>(items.size()), static_cast<int>(queue)));
                manager.get(sceneQueueNames[queue]).add(items.back().get());
            }
        }
        manager.run(1.0 / 60.0);
        SCOPED_TRACE(frame);
        EXPECT_EQ(record.violations, 0);
        for (const auto& item : items) {
            ASSERT_EQ(item->updates, 1) << item->id;
        }
        // The serial queue ran first, in list order, on the calling thread alone.
        for (int index = 0; index < 30; ++index) {
            EXPECT_EQ(record.order[index], index);
            EXPECT_EQ(record.threads[index], std::this_thread::get_id());
        }
        for (const std::string& name : sceneQueueNames) {
            EXPECT_EQ(manager.get(name).getItemCount(), 0u);
        }
    }
}

// Each thread takes its own share of a queue first and then helps with the others': however
// the items split (fewer items than threads, shares of unequal length, a queue held to fewer
// threads than the manager has), every item runs once a frame, and no more threads than the
// queue allows run it.
TEST(UpdateQueueManager, EveryItemRunsOnceHoweverTheQueueSplits)
{
    struct Case {
        std::uint32_t threads;
        std::uint32_t limit;
        int items;
    };
    const std::vector<Case> cases{{4, 4, 1}, {4, 4, 3}, {4, 4, 4}, {4, 3, 7}, {4, 2, 129}, {3, 3, 3 * 16 * 64 + 5},
                                  {8, 5, 1001}, {2, 2, 64}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.threads << " threads, " << test.limit << " in the queue, "
                                        << test.items << " items");
        UpdateQueueManager manager(test.threads);
        manager.add(std::make_unique<UpdateQueue>("Parallel0", test.limit));
        for (int frame = 0; frame < 5; ++frame) {
            Record record;
            record.sizes[0] = test.items;
            std::vector<std::unique_ptr<Item>> items;
            for (int index = 0; index < test.items; ++index) {
                items.push_back(std::make_unique<Item>(record, index, 0));
                manager.get("Parallel0").add(items.back().get());
            }
            manager.run(0.5);
            for (const auto& item : items) {
                ASSERT_EQ(item->updates, 1) << item->id;
                EXPECT_EQ(item->lastTime, 0.5);
            }
            std::vector<std::thread::id> threads = record.threads;
            std::sort(threads.begin(), threads.end());
            threads.erase(std::unique(threads.begin(), threads.end()), threads.end());
            EXPECT_LE(threads.size(), test.limit);
        }
    }
}

TEST(UpdateQueueManager, QueuesAreFoundByName)
{
    UpdateQueueManager manager(2);
    addSceneQueues(manager, 8);
    EXPECT_EQ(manager.get("Parallel2").getName(), "Parallel2");
    EXPECT_EQ(manager.get("Parallel2").getThreadLimit(), 2u); // lowered to the thread count
    EXPECT_EQ(manager.get("Serial").getThreadLimit(), 1u);

    testing::internal::CaptureStderr();
    try {
        manager.get("Missing");
        ADD_FAILURE();
    } catch (const ferun::core::Exception& exception) {
        EXPECT_NE(std::string(exception.what()).find(
                      "Assertion \"queue != queuesByName.end()\" failed: Update queue \"Missing\" not found."),
            std::string::npos)
            << exception.what();
    }
    try {
        manager.add(std::make_unique<UpdateQueue>("Parallel2", 1));
        ADD_FAILURE();
    } catch (const ferun::core::Exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("Update queue \"Parallel2\" already added."), std::string::npos)
            << exception.what();
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(manager.get("Parallel2").getThreadLimit(), 2u); // the first one stays
}

TEST(UpdateQueueManager, ZeroThreadsMeansOne)
{
    UpdateQueueManager manager(0);
    EXPECT_EQ(manager.getThreadCount(), 1u);
    addSceneQueues(manager, 0);
    Record record;
    Item item(record, 0, 0);
    manager.get("Serial").add(&item);
    record.sizes[0] = 1;
    manager.run(1.0);
    EXPECT_EQ(item.updates, 1);
    // A queue limited to no thread updates nothing and still runs its barriers.
    manager.get("Parallel0").add(&item);
    manager.run(1.0);
    EXPECT_EQ(item.updates, 1);
}

// Destruction between runs must not hang, also right after a run when a worker may not yet
// have reached the barrier.
TEST(UpdateQueueManager, DestructionBetweenRunsReturns)
{
    for (int round = 0; round < 100; ++round) {
        UpdateQueueManager manager(4);
        addSceneQueues(manager, 4);
        if (round % 2 == 1) {
            manager.run(0.0);
        }
    }
}

class Thrower : public Updatable {
public:
    void update(double) override { throw std::runtime_error("update failed"); }
};

TEST(UpdateQueueManager, AFailingUpdateOnTheCallerLeavesTheManagerUsable)
{
    UpdateQueueManager manager(4);
    addSceneQueues(manager, 4);
    Thrower thrower;
    Record record;
    Item later(record, 0, 2);
    manager.get("Serial").add(&thrower);
    manager.get("Parallel1").add(&later);
    EXPECT_THROW(manager.run(1.0), std::runtime_error);
    EXPECT_EQ(later.updates, 0);

    std::vector<std::unique_ptr<Item>> items;
    for (int index = 0; index < 200; ++index) {
        items.push_back(std::make_unique<Item>(record, index, 1));
        manager.get("Parallel0").add(items.back().get());
    }
    // The failed run left the later queues untouched, so this second entry makes two updates.
    manager.get("Parallel1").add(&later);
    record.sizes[1] = 200;
    manager.run(1.0);
    for (const auto& item : items) {
        EXPECT_EQ(item->updates, 1);
    }
    EXPECT_EQ(later.updates, 2);
    EXPECT_EQ(record.violations, 0);
}

} // namespace
