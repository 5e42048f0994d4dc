#pragma once

#include "Brennix/World/Notification/PlayerWonNotification.h"

namespace brennix::world {

// The player won by completing its faction's victory quest.
class PlayerWonQuestNotification : public PlayerWonNotification {
public:
    using PlayerWonNotification::PlayerWonNotification;

    std::string getName() const override;
    // The faction's flavour text and sound of this victory.
    std::string getInfo() const override;
    std::string getSound() const override;
};

} // namespace brennix::world
