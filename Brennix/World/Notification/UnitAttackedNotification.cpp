#include "Brennix/World/Notification/UnitAttackedNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"

namespace brennix::world {

std::string UnitAttackedNotification::getName() const { return notification_names::unitAttacked; }

} // namespace brennix::world
