#pragma once

#include "Brennix/World/Notification.h"

namespace brennix::world {

// The player won the game; the kinds say how.
class PlayerWonNotification : public Notification {
public:
    using Notification::Notification;
};

} // namespace brennix::world
