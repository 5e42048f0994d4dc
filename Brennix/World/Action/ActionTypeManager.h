#pragma once

#include "Brennix/World/Type/Action.h"
#include "Ferun/Core/DataManager.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace brennix::world::action {

// The action prototypes of every type, by their registered name ("Units/<type>/Move"). Filled
// by the types while they load in parallel, so every change and lookup takes its lock until the
// world publishes the names once its data is loaded.
class ActionTypeManager : public ferun::core::DataManager<Action> {
public:
    bool contains(const std::string& name) const { return find(name) != nullptr; }

    // Takes the action under the name when no action holds it, in one step under the lock; a
    // name taken already leaves the action with the caller and answers false.
    bool insertIfAbsent(const std::string& name, std::unique_ptr<Action>& action)
    {
        const std::unique_lock<std::mutex> lock = lockToRegister();
        const auto entry = entries.find(name);
        if (entry != entries.end() && entry->second != nullptr) {
            return false;
        }
        withdraw();
        list.push_back(action.get());
        entries[name] = std::move(action);
        return true;
    }

    // As insertIfAbsent for each named action in order, under one hold of the lock: a type
    // registers all its prototypes at once while the other types load. Stops at the first name
    // taken already and answers how many it took; that one and the rest stay with the caller.
    std::size_t insertAllIfAbsent(std::vector<std::pair<std::string, std::unique_ptr<Action>>>& named)
    {
        const std::unique_lock<std::mutex> lock = lockToRegister();
        withdraw();
        list.reserve(list.size() + named.size());
        std::size_t taken = 0;
        for (auto& [name, action] : named) {
            const auto entry = entries.find(name);
            if (entry != entries.end() && entry->second != nullptr) {
                break;
            }
            list.push_back(action.get());
            entries[name] = std::move(action);
            ++taken;
        }
        return taken;
    }

private:
    // The lock for a registration. Every type of every registry registers its prototypes while
    // the types load on all workers at once, each holding the lock for a few microseconds: a
    // thread that finds it taken tries again for a while (some tens of microseconds) before it
    // sleeps, since falling asleep and being woken took longer than the waits, and the loader
    // threads spent most of their sleeps of the data load here.
    std::unique_lock<std::mutex> lockToRegister()
    {
        std::unique_lock<std::mutex> lock(mutex, std::try_to_lock);
        for (int attempt = 0; !lock.owns_lock() && attempt < 4096; ++attempt) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
            if ((attempt & 15) == 15) {
                lock.try_lock();
            }
        }
        if (!lock.owns_lock()) {
            lock.lock();
        }
        return lock;
    }
};

} // namespace brennix::world::action
