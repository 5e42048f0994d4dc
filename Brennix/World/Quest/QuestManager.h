#pragma once

#include "Brennix/World/EntityManager.h"
#include "Brennix/World/Quest/Quest.h"

namespace brennix::world::quest {

// The running quests of every player, by id; notifications and messages name them by it.
class QuestManager : public EntityManager<Quest> {
};

} // namespace brennix::world::quest
