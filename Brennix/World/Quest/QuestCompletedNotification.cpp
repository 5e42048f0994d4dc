// Defined with the quests, which stand above the notifications, as QuestNotification is.
#include "Brennix/World/Notification/QuestCompletedNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Quest/Quest.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"

namespace brennix::world {

std::string QuestCompletedNotification::getName() const { return notification_names::questCompleted; }

std::string QuestCompletedNotification::getInfo() const
{
    // A quest that left the world leaves its notifications without text.
    if (findQuest() == nullptr) {
        return std::string();
    }
    const quest::Quest& quest = getQuest();
    FERUN_ASSERT_MSG(!getQuest().getStages().empty(),
                     quest.getData().name + ": " + ferun::core::toString(quest.getStages().size()));
    return getCompletedStageText(quest.getStages().size() - 1) + quest.getEndingDescription();
}

std::string QuestCompletedNotification::getSound() const
{
    const quest::Quest* quest = findQuest();
    return quest != nullptr ? quest->getData().endingReportSound : std::string();
}

} // namespace brennix::world
