#include "Brennix/World/QuestCompletedNotification.h"

#include "Brennix/World/NotificationNames.h"

namespace brennix::world {

std::string QuestCompletedNotification::getName() const { return notification_names::questCompleted; }

} // namespace brennix::world
