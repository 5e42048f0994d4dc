#include "Brennix/World/Notification/PlayerWonQuestNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"

namespace brennix::world {

std::string PlayerWonQuestNotification::getName() const { return notification_names::playerWonQuest; }

std::string PlayerWonQuestNotification::getInfo() const
{
    return getText("Factions/" + getFactionName(findPlayer()) + "WonQuestFlavor");
}

std::string PlayerWonQuestNotification::getSound() const { return "Factions/" + getFactionName(findPlayer()) + "WonQuest"; }

} // namespace brennix::world
