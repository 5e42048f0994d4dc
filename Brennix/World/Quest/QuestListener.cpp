// What the world's entity messages need of the quests, which stand above the messages: the quest
// manager by which a peer's message resolves a quest, and the faction templates a peer's new
// quest is copied from.
#include "Brennix/World/Quest/QuestListener.h"

#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/QuestTypeManager.h"
#include "Brennix/World/World.h"

#include <memory>
#include <string>

namespace brennix::world {

template <>
ferun::core::EntityManager<quest::Quest>& getEntityManager<quest::Quest>(World& world)
{
    return world.getQuestManager();
}

template <>
std::string getPrototypeName<quest::Quest>(const quest::Quest& entity)
{
    return entity.getFullName();
}

template <>
std::unique_ptr<quest::Quest> makeFromPrototype<quest::Quest>(World& world, const std::string& name)
{
    const quest::Quest* prototype = findPrototype(world.getQuestTypeManager(), name);
    return prototype != nullptr ? std::make_unique<quest::Quest>(*prototype) : nullptr;
}

} // namespace brennix::world
