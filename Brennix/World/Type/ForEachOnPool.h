#pragma once

#include "Ferun/Core/ThreadPool.h"

#include <cstddef>
#include <vector>

namespace brennix::world {

// Runs step(item) for every item of the list on up to that many workers of the engine's shared
// pool, or in order on the calling thread for fewer than two workers or items, and returns when
// all have run. A step that fails does not stop the others; the first failure in list order is
// then rethrown to the caller, as it would have been on the calling thread. Each step touches
// only its own item, so what the world's data load makes never depends on which worker ran it.
template <typename Item, typename Step>
void forEachOnPool(const std::vector<Item*>& items, std::size_t workers, Step step)
{
    if (workers < 2 || items.size() < 2) {
        for (Item* item : items) {
            step(item);
        }
        return;
    }
    ferun::core::ThreadPool::getShared().forEach(items.size(), workers,
                                                 [&items, &step](std::size_t index) { step(items[index]); });
}

} // namespace brennix::world
