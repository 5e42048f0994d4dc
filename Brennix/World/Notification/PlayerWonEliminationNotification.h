#pragma once

#include "Brennix/World/Notification/PlayerWonNotification.h"

namespace brennix::world {

// The player won because its alliance is the last one left: for each of its players.
class PlayerWonEliminationNotification : public PlayerWonNotification {
public:
    using PlayerWonNotification::PlayerWonNotification;

    std::string getName() const override;
    // The faction's flavour text and sound of this victory.
    std::string getInfo() const override;
    std::string getSound() const override;
};

} // namespace brennix::world
