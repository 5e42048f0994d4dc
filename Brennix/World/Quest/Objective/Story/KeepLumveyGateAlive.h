#pragma once

#include "Brennix/World/Quest/Objective/Unit/KeepUnitAlive.h"

namespace brennix::world::quest::objective {

// The gate of the token is handed to the player, who must keep it alive: it loses its
// invulnerability as it changes hands.
class KeepLumveyGateAlive : public KeepUnitAlive {
public:
    using KeepUnitAlive::KeepUnitAlive;

    void start() override;
};

} // namespace brennix::world::quest::objective
