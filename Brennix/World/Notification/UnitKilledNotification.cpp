#include "Brennix/World/Notification/UnitKilledNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"

namespace brennix::world {

std::string UnitKilledNotification::getName() const { return notification_names::unitKilled; }

} // namespace brennix::world
