#include "Brennix/World/Notification/BoneharrowerAppearedNotification.h"

#include "Brennix/World/Notification/NotificationNames.h"

namespace brennix::world {

std::string BoneharrowerAppearedNotification::getName() const { return notification_names::boneharrowerAppeared; }

} // namespace brennix::world
