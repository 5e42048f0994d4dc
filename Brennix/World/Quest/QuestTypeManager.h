#pragma once

#include "Brennix/World/Quest/Quest.h"
#include "Ferun/Core/DataManager.h"

#include <string>

namespace brennix::world::quest {

// The quest templates of every faction, by their full name. Filled by the factions while they
// load in parallel, so every change and lookup takes its lock until the world publishes the
// names once its data is loaded.
class QuestTypeManager : public ferun::core::DataManager<Quest> {
public:
    bool contains(const std::string& name) const { return find(name) != nullptr; }
};

} // namespace brennix::world::quest
