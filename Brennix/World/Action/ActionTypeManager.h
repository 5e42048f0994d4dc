#pragma once

#include "Brennix/World/Action/Action.h"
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
        std::lock_guard<std::mutex> lock(mutex);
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
        std::lock_guard<std::mutex> lock(mutex);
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
};

} // namespace brennix::world::action
