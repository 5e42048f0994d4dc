#include "Brennix/World/Notification/BoneharrowerDisappearedNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"

namespace brennix::world {

std::string BoneharrowerDisappearedNotification::getName() const { return notification_names::boneharrowerDisappeared; }

} // namespace brennix::world
