#include "Brennix/World/QuestAddedNotification.h"

#include "Brennix/World/NotificationNames.h"

namespace brennix::world {

std::string QuestAddedNotification::getName() const { return notification_names::questAdded; }

} // namespace brennix::world
