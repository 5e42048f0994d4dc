#pragma once

#include "Brennix/World/Notification.h"

namespace brennix::world {

// The player lost the game: for that player, and nothing more to tell.
class PlayerLostNotification : public Notification {
public:
    using Notification::Notification;

    std::string getName() const override { return "PlayerLost"; }
};

} // namespace brennix::world
