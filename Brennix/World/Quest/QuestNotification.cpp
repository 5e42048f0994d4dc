// Defined with the quests, which stand above the notifications: a quest's notification reads the
// quest's texts and stages.
#include "Brennix/World/Notification/QuestNotification.h"

#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

QuestNotification::QuestNotification(Player& player, quest::Quest& quest) : Notification(player), quest(&quest) {}

QuestNotification::QuestNotification(World& world) : Notification(world) {}

std::string QuestNotification::getSummary() const { return formatSummary({getInfoTitle()}); }

std::string QuestNotification::getInfoTitle() const { return quest != nullptr ? quest->getName() : std::string(); }

std::string QuestNotification::getImage() const { return quest != nullptr ? quest->getImage() : std::string(); }

std::string QuestNotification::getInfoIcon() const { return quest != nullptr ? quest->getIcon() : std::string(); }

std::string QuestNotification::getHeading(const std::string& key) const
{
    return "<br/><style name='Heading'/>" + getText(key) + "<style name='Default'/><br/>";
}

std::string QuestNotification::getCompletedStageText(std::size_t stage) const
{
    const quest::Stage& completed = *getQuest().getStages().at(stage);
    std::string text = getHeading("GUI/ObjectivesCompleted") + completed.getObjectivesText();
    const std::string rewards = completed.getRewardsText();
    if (!rewards.empty()) {
        text += getHeading("GUI/RewardsReceived") + rewards + "<br/>";
    }
    return text;
}

quest::Quest& QuestNotification::getQuest() const
{
    FERUN_ASSERT(quest);
    return *quest;
}

void QuestNotification::serialize(ferun::core::Packet& packet) const
{
    Notification::serialize(packet);
    packet.encodeEntityID(quest);
}

void QuestNotification::deserialize(ferun::core::Packet& packet)
{
    Notification::deserialize(packet);
    packet.decodeEntity(quest, getWorld().getQuestManager());
}

} // namespace brennix::world
