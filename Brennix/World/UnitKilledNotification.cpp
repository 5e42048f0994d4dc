#include "Brennix/World/UnitKilledNotification.h"

#include "Brennix/World/NotificationNames.h"

namespace brennix::world {

std::string UnitKilledNotification::getName() const { return notification_names::unitKilled; }

} // namespace brennix::world
