#pragma once

#include "Ferun/Core/ThreadPool.h"

#include <cstddef>
#include <exception>
#include <vector>

namespace brennix::world {

// Runs step(item) for every item of the list, one task each on the pool, or in order on the
// calling thread without a pool, and returns when all have run. A step that fails does not stop
// the others; the first failure in list order is then rethrown to the caller, as it would have
// been on the calling thread. The world's data load runs all its registries on one pool this
// way, instead of starting a pool of fresh threads per registry.
template <typename Item, typename Step>
void forEachOnPool(const std::vector<Item*>& items, ferun::core::ThreadPool* pool, Step step)
{
    if (pool == nullptr || items.size() < 2) {
        for (Item* item : items) {
            step(item);
        }
        return;
    }
    // One slot per item, written only by its task and read after the wait.
    std::vector<std::exception_ptr> failures(items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        pool->enqueue([&items, &failures, &step, index] {
            try {
                step(items[index]);
            } catch (...) {
                failures[index] = std::current_exception();
            }
        });
    }
    pool->wait();
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace brennix::world
