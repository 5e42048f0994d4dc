#pragma once

#include "Brennix/World/Action/Action.h"
#include "Ferun/Core/DataManager.h"

#include <string>

namespace brennix::world::action {

// The action prototypes of every type, by their registered name ("Units/<type>/Move"). Filled
// by the types while they load in parallel, so every change and lookup takes its lock.
class ActionTypeManager : public ferun::core::DataManager<Action> {
public:
    bool contains(const std::string& name) const { return find(name) != nullptr; }
};

} // namespace brennix::world::action
