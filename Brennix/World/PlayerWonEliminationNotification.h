#pragma once

#include "Brennix/World/PlayerWonNotification.h"

namespace brennix::world {

// The player's alliance is the last one left: for each of its players.
class PlayerWonEliminationNotification : public PlayerWonNotification {
public:
    using PlayerWonNotification::PlayerWonNotification;

    std::string getName() const override { return "PlayerWonElimination"; }
};

} // namespace brennix::world
