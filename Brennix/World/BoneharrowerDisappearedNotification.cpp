#include "Brennix/World/BoneharrowerDisappearedNotification.h"

#include "Brennix/World/NotificationNames.h"

namespace brennix::world {

std::string BoneharrowerDisappearedNotification::getName() const { return notification_names::boneharrowerDisappeared; }

} // namespace brennix::world
