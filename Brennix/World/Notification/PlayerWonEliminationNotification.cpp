#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"

namespace brennix::world {

std::string PlayerWonEliminationNotification::getName() const { return notification_names::playerWonElimination; }

std::string PlayerWonEliminationNotification::getInfo() const
{
    return getText("Factions/" + getFactionName(findPlayer()) + "WonEliminationFlavor");
}

std::string PlayerWonEliminationNotification::getSound() const { return "Factions/" + getFactionName(findPlayer()) + "WonElimination"; }

} // namespace brennix::world
