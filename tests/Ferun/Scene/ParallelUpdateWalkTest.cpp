#include "Ferun/Scene/ParallelUpdateWalk.h"

#include "Ferun/Core/UpdateQueue.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/UpdateWalk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using ferun::core::Updatable;
using ferun::core::UpdateQueue;
using ferun::core::UpdateQueueManager;
using ferun::scene::Component;
using ferun::scene::Container;
using ferun::scene::ParallelUpdateWalk;
using ferun::scene::UpdateWalk;

namespace {

// A group that leaves its children out while it is out of view, as a unit's squad does, and
// can be told to fail its walk.
class Group : public Container {
public:
    using Container::Container;
    void walkUpdate(UpdateWalk& walk) override
    {
        if (failing) {
            throw std::runtime_error(name);
        }
        if (inView) {
            Container::walkUpdate(walk);
        } else {
            Component::walkUpdate(walk);
        }
    }
    bool inView = true;
    bool failing = false;
    std::string name;
};

// The tree: a small top whose two large groups are split, with uneven subtrees below them
// (some deep, some leaves, one large enough that it would split at the top), and single
// components before, between and after them.
class Tree {
public:
    explicit Tree(UpdateQueueManager& manager)
    {
        for (const char* name : {"first", "second", "third"}) {
            manager.add(std::make_unique<UpdateQueue>(name, 1));
            queues.push_back(&manager.get(name));
        }
        root = &makeGroup(nullptr);
        makeLeaf(*root);
        large = &makeGroup(root);
        for (int child = 0; child < 200; ++child) {
            fill(makeGroup(large), child);
        }
        makeLeaf(*root);
        Group& second = makeGroup(root);
        for (int child = 0; child < 80; ++child) {
            fill(makeGroup(&second), child * 5);
        }
        makeLeaf(*root);
    }

    // A subtree of 0 to 10 leaves, every third child a group of its own, one child of 70.
    void fill(Group& group, int seed)
    {
        const int leaves = seed == 37 ? 70 : seed * 7 % 11;
        for (int leaf = 0; leaf < leaves; ++leaf) {
            if (leaf % 3 == 2) {
                Group& inner = makeGroup(&group);
                makeLeaf(inner);
                makeLeaf(inner);
            } else {
                makeLeaf(group);
            }
        }
    }

    Group& makeGroup(Container* parent)
    {
        groups.push_back(std::make_unique<Group>(nullptr));
        Group& group = *groups.back();
        group.name = "group " + std::to_string(groups.size());
        place(group, parent);
        return group;
    }

    Component& makeLeaf(Container& parent)
    {
        leaves.push_back(std::make_unique<Component>(nullptr));
        place(*leaves.back(), &parent);
        return *leaves.back();
    }

    // Every node is in the first queue; every second in the second as well, every third in
    // the third: the order within each queue is what the walk must keep.
    void place(Component& node, Container* parent)
    {
        const std::size_t number = groups.size() + leaves.size();
        node.addUpdateQueue(*queues[0]);
        if (number % 2 == 0) {
            node.addUpdateQueue(*queues[1]);
        }
        if (number % 3 == 0) {
            node.addUpdateQueue(*queues[2]);
        }
        if (parent != nullptr) {
            parent->add(node);
        }
    }

    std::vector<std::vector<Updatable*>> contents() const
    {
        std::vector<std::vector<Updatable*>> lists;
        for (const UpdateQueue* queue : queues) {
            lists.emplace_back(queue->getItems().begin(), queue->getItems().end());
        }
        return lists;
    }

    std::vector<UpdateQueue*> queues;
    std::vector<std::unique_ptr<Group>> groups;
    std::vector<std::unique_ptr<Component>> leaves;
    Group* root = nullptr;
    Group* large = nullptr;
};

// The queues after the split walk and after a walk on one thread, each with the message of
// what it threw (empty if nothing); the queues are emptied after each.
struct Walks {
    std::vector<std::vector<Updatable*>> split;
    std::string splitFailure;
    std::vector<std::vector<Updatable*>> serial;
    std::string serialFailure;
};

Walks walkBoth(UpdateQueueManager& manager, ParallelUpdateWalk& walk, Tree& tree)
{
    Walks walks;
    try {
        walk.run(*tree.root);
    } catch (const std::runtime_error& failure) {
        walks.splitFailure = failure.what();
    }
    walks.split = tree.contents();
    manager.run(0.0);
    try {
        tree.root->enqueueUpdate();
    } catch (const std::runtime_error& failure) {
        walks.serialFailure = failure.what();
    }
    walks.serial = tree.contents();
    manager.run(0.0);
    return walks;
}

} // namespace

TEST(ParallelUpdateWalk, QueuesHoldTheOneThreadWalkInOrderFrameAfterFrame)
{
    UpdateQueueManager manager(4);
    ParallelUpdateWalk walk(manager);
    Tree tree(manager);

    Walks walks = walkBoth(manager, walk, tree);
    EXPECT_EQ(walk.getSplitWalkCount(), 1u);
    const std::size_t everything = walks.serial[0].size();
    EXPECT_GT(everything, 1000u);
    EXPECT_EQ(walks.split, walks.serial);

    // Subtrees switched off and out of view, at the top and inside the split runs.
    const std::vector<Component*>& large = tree.large->getChildren();
    auto& second = static_cast<Group&>(*tree.root->getChildren()[3]);
    large[0]->setActive(false);
    static_cast<Group*>(large[101])->inView = false;
    large[199]->setActive(false);
    second.inView = false;
    tree.root->getChildren()[0]->setActive(false);
    walks = walkBoth(manager, walk, tree);
    EXPECT_LT(walks.serial[0].size(), everything);
    EXPECT_EQ(walks.split, walks.serial);

    // Components added, removed and moved between frames.
    second.inView = true;
    tree.leaves.erase(tree.leaves.begin() + 40, tree.leaves.begin() + 90);
    tree.groups[12].reset();
    tree.makeLeaf(*tree.large);
    tree.makeLeaf(static_cast<Container&>(*large[150]));
    tree.large->add(*second.getChildren()[5]);
    walks = walkBoth(manager, walk, tree);
    EXPECT_EQ(walks.split, walks.serial);
    EXPECT_EQ(walk.getSplitWalkCount(), 3u);

    // What a queue held before the walk stays before what the walk adds.
    Updatable* early = tree.leaves.front().get();
    tree.queues[1]->add(early);
    walk.run(*tree.root);
    const UpdateQueue::Items split = tree.queues[1]->getItems();
    manager.run(0.0);
    tree.queues[1]->add(early);
    tree.root->enqueueUpdate();
    EXPECT_EQ(split, tree.queues[1]->getItems());
    EXPECT_EQ(split.front(), early);
    manager.run(0.0);
    EXPECT_EQ(walk.getSplitWalkCount(), 4u);

    // A frame whose runs give each queue as many as the frame before goes into the places
    // counted then, whatever else changed; one run giving another count joins as counted, and
    // the frame after goes into its places again.
    const auto firstLeaf = [](Component& group) -> Component* {
        for (Component* child : static_cast<Container&>(group).getChildren()) {
            if (dynamic_cast<Group*>(child) == nullptr && child->isActive()) {
                return child;
            }
        }
        return nullptr;
    };
    Component* replaced = firstLeaf(*large[60]);
    Component* between = tree.root->getChildren()[2];
    Component* inRun = nullptr;
    for (std::size_t index = 120; inRun == nullptr && index < large.size(); ++index) {
        if (static_cast<Group*>(large[index])->inView && large[index]->isActive()) {
            inRun = firstLeaf(*large[index]);
        }
    }
    ASSERT_NE(replaced, nullptr);
    ASSERT_NE(inRun, nullptr);
    ASSERT_EQ(dynamic_cast<Group*>(between), nullptr);
    const struct {
        const char* change;
        std::function<void()> apply;
        bool placed;
    } frames[] = {
        {"unchanged", [] {}, true},
        {"a leaf replaced by one in the same queues, at the end of its group",
         [&] {
             Component& leaf = *tree.leaves.emplace_back(std::make_unique<Component>(nullptr));
             for (UpdateQueue* queue : replaced->getUpdateQueues()) {
                 leaf.addUpdateQueue(*queue);
             }
             replaced->getParent()->add(leaf);
             replaced->removeFromParent();
         },
         true},
        {"a leaf between the split containers switched off", [&] { between->setActive(false); }, true},
        {"a leaf in a run switched off", [&] { inRun->setActive(false); }, false},
        {"unchanged after that", [] {}, true},
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.change);
        const std::uint64_t placed = walk.getPlacedWalkCount();
        frame.apply();
        walks = walkBoth(manager, walk, tree);
        EXPECT_EQ(walks.split, walks.serial);
        EXPECT_EQ(walk.getPlacedWalkCount() - placed, frame.placed ? 1u : 0u);
    }
}

TEST(ParallelUpdateWalk, FailureStopsWhereTheOneThreadWalkStops)
{
    UpdateQueueManager manager(4);
    ParallelUpdateWalk walk(manager);
    Tree tree(manager);
    // Cases: failures inside two runs (the first in tree order leaves), and one at the top
    // after the first split, with a later run's failure that the walk on one thread never
    // meets.
    auto& large = tree.large->getChildren();
    auto& second = tree.root->getChildren()[3];
    // Two clean frames first: the runs' failures come in a frame that would go into the places
    // counted the frame before.
    walkBoth(manager, walk, tree);
    walkBoth(manager, walk, tree);
    ASSERT_EQ(walk.getPlacedWalkCount(), 1u);
    const struct {
        std::vector<Group*> failing;
        std::string expected;
    } cases[] = {
        {{static_cast<Group*>(large[170]), static_cast<Group*>(large[30])}, static_cast<Group*>(large[30])->name},
        {{static_cast<Group*>(second), static_cast<Group*>(large[199])}, static_cast<Group*>(large[199])->name},
        {{static_cast<Group*>(second), static_cast<Group*>(static_cast<Container*>(second)->getChildren()[40])},
         static_cast<Group*>(second)->name},
    };
    for (const auto& failures : cases) {
        SCOPED_TRACE(failures.expected);
        for (Group* group : failures.failing) {
            group->failing = true;
        }
        const Walks walks = walkBoth(manager, walk, tree);
        EXPECT_EQ(walks.serialFailure, failures.expected);
        EXPECT_EQ(walks.splitFailure, walks.serialFailure);
        EXPECT_EQ(walks.split, walks.serial);
        for (Group* group : failures.failing) {
            group->failing = false;
        }
    }
    EXPECT_EQ(walk.getPlacedWalkCount(), 1u);
    // The walk after a failure starts afresh, and the one after it goes into its places.
    for (int frame = 0; frame < 2; ++frame) {
        const Walks walks = walkBoth(manager, walk, tree);
        EXPECT_EQ(walks.split, walks.serial);
        EXPECT_TRUE(walks.splitFailure.empty());
    }
    EXPECT_EQ(walk.getPlacedWalkCount(), 2u);
}
