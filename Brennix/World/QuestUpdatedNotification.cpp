#include "Brennix/World/QuestUpdatedNotification.h"

#include "Brennix/World/NotificationNames.h"
#include "Brennix/World/Quest/Quest.h"
#include "Ferun/Core/Packet.h"

namespace brennix::world {

QuestUpdatedNotification::QuestUpdatedNotification(Player& player, quest::Quest& quest)
    : QuestNotification(player, quest), stage(quest.getCompletedStages())
{
}

QuestUpdatedNotification::QuestUpdatedNotification(World& world) : QuestNotification(world) {}

std::string QuestUpdatedNotification::getName() const { return notification_names::questUpdated; }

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
