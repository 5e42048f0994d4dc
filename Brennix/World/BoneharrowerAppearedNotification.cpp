#include "Brennix/World/BoneharrowerAppearedNotification.h"

#include "Brennix/World/NotificationNames.h"

namespace brennix::world {

std::string BoneharrowerAppearedNotification::getName() const { return notification_names::boneharrowerAppeared; }

} // namespace brennix::world
