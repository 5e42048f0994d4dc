// Defined with the quests, which stand above the notifications, as QuestNotification is.
#include "Brennix/World/Notification/QuestAddedNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/Stage.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"

namespace brennix::world {

std::string QuestAddedNotification::getName() const { return notification_names::questAdded; }

std::string QuestAddedNotification::getInfo() const
{
    // A quest that left the world leaves its notifications without text.
    if (findQuest() == nullptr) {
        return std::string();
    }
    const quest::Quest& quest = getQuest();
    FERUN_ASSERT_MSG(!getQuest().getStages().empty(),
                     quest.getData().name + ": " + ferun::core::toString(quest.getStages().size()));
    return quest.getBeginningDescription() + "<br/><br/>" + quest.getStages().front()->getDescription();
}

std::string QuestAddedNotification::getSound() const
{
    const quest::Quest* quest = findQuest();
    return quest != nullptr && !quest->getStages().empty() ? quest->getStages().front()->getData().reportSound
                                                           : std::string();
}

} // namespace brennix::world
