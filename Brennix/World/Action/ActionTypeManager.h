#pragma once

#include "Brennix/World/Action/Action.h"
#include "Ferun/Core/DataManager.h"

#include <memory>
#include <mutex>
#include <string>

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
};

} // namespace brennix::world::action
