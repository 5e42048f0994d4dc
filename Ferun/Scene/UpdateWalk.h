#pragma once

#include "Ferun/Core/UpdateQueue.h"

#include <cstddef>
#include <vector>

namespace ferun::core {
class Updatable;
}

namespace ferun::scene {

class Component;
class ParallelUpdateWalk;

// One thread's part of the scene's update walk, handed down the tree: what the components give
// it goes straight into their update queues, or, in a walk split across threads, into a list of
// its own that joins the queues later in tree order.
class UpdateWalk {
public:
    // An entry of a recorded list: the queue and what goes into it.
    struct Entry {
        ferun::core::UpdateQueue* queue;
        ferun::core::Updatable* item;
    };

    // A walk on the calling thread alone that fills the queues as it goes.
    UpdateWalk() = default;

    void add(ferun::core::UpdateQueue& queue, ferun::core::Updatable& item)
    {
        if (entries != nullptr) {
            entries->push_back(Entry{&queue, &item});
        } else {
            queue.add(&item);
        }
    }

    // A container's children, walked now or, in the first part of a split walk, handed to the
    // threads in runs (true) for the container to leave alone.
    bool split(const std::vector<Component*>& children)
    {
        return splitter != nullptr && handOut(children);
    }

private:
    friend class ParallelUpdateWalk;

    bool handOut(const std::vector<Component*>& children);

    // Null: straight into the queues.
    std::vector<Entry>* entries = nullptr;
    // Set while the top of the tree is walked on the calling thread.
    ParallelUpdateWalk* splitter = nullptr;
};

} // namespace ferun::scene
