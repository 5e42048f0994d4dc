#pragma once

#include "Ferun/Core/DefaultInitAllocator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ferun::core {

class Updatable;

// A named list of objects to update once, filled anew every frame and emptied by the run.
class UpdateQueue {
public:
    // A grown list's new places are left as they are, for whoever fills them.
    using Items = std::vector<Updatable*, DefaultInitAllocator<Updatable*>>;

    UpdateQueue(std::string name, std::uint32_t threadLimit);

    const std::string& getName() const { return name; }
    std::uint32_t getThreadLimit() const { return threadLimit; }
    std::size_t getItemCount() const { return items.size(); }
    // What the queue holds until its next run, in the order it was given.
    const Items& getItems() const { return items; }

    // Between runs only, on the thread that calls UpdateQueueManager::run; takes no lock.
    void add(Updatable* item) { items.push_back(item); }
    // Adds count places at the end, holding nothing yet: each must be filled (by several
    // threads, each its own places) or truncated away before the run. Returns where the first
    // of them is. Between runs only, like add; the places stay where they are until the next
    // add or extend.
    Updatable** extend(std::size_t count)
    {
        const std::size_t first = items.size();
        items.resize(first + count);
        return items.data() + first;
    }
    // Keeps the first count items and drops the rest. Between runs only, like add.
    void truncate(std::size_t count)
    {
        if (count < items.size()) {
            items.resize(count);
        }
    }

private:
    friend class UpdateQueueManager;

    std::string name;
    std::uint32_t threadLimit;
    // Not owning. Emptied after each run with its storage kept, so refilling allocates
    // nothing once the list has reached its working size.
    Items items;
};

} // namespace ferun::core
