#pragma once

#include "Brennix/World/Entity/EntityManager.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestListener.h"
#include "Ferun/Core/Listenable.h"

namespace brennix::world::quest {

// The running quests of every player, by id; notifications and messages name them by it.
class QuestManager : public EntityManager<Quest>, public ferun::core::Listenable<QuestListener> {
protected:
    void announceRemoval(Quest& quest) override { getListeners().send(QuestRemovedMessage(quest, quest.getWorld())); }
};

} // namespace brennix::world::quest
