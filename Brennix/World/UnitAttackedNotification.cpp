#include "Brennix/World/UnitAttackedNotification.h"

#include "Brennix/World/NotificationNames.h"

namespace brennix::world {

std::string UnitAttackedNotification::getName() const { return notification_names::unitAttacked; }

} // namespace brennix::world
