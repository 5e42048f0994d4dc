// Defined with the quests, which stand above the notifications, as QuestNotification is.
#include "Brennix/World/Notification/QuestUpdatedNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/Stage.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

QuestUpdatedNotification::QuestUpdatedNotification(Player& player, quest::Quest& quest)
    : QuestNotification(player, quest), stage(quest.getCompletedStages())
{
}

QuestUpdatedNotification::QuestUpdatedNotification(World& world) : QuestNotification(world) {}

std::string QuestUpdatedNotification::getName() const { return notification_names::questUpdated; }

std::string QuestUpdatedNotification::getInfo() const
{
    // A quest that left the world leaves its notifications without text.
    if (findQuest() == nullptr) {
        return std::string();
    }
    const quest::Quest& quest = getQuest();
    FERUN_ASSERT_MSG(getQuest().getStages().size() > stage, quest.getData().name + ": " +
                                                                ferun::core::toString(quest.getStages().size()) +
                                                                " > " + ferun::core::toString(stage));
    std::string text = stage > 0 ? getCompletedStageText(stage - 1) : std::string();
    return text + quest.getStages()[stage]->getDescription();
}

std::string QuestUpdatedNotification::getSound() const
{
    const quest::Quest* quest = findQuest();
    return quest != nullptr && stage < quest->getStages().size() ? quest->getStages()[stage]->getData().reportSound
                                                                 : std::string();
}

void QuestUpdatedNotification::serialize(ferun::core::Packet& packet) const
{
    QuestNotification::serialize(packet);
    packet.encode(stage);
}

void QuestUpdatedNotification::deserialize(ferun::core::Packet& packet)
{
    QuestNotification::deserialize(packet);
    packet.decode(stage);
}

} // namespace brennix::world
