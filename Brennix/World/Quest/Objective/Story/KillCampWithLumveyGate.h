#pragma once

#include "Brennix/World/Quest/Objective/Map/KillCamp.h"

namespace brennix::world::quest::objective {

// The camp holds the player's gate (the unit of the player's token followed by "Gate"): it is
// made invulnerable and is no camp unit, so its fate never decides the camp.
class KillCampWithLumveyGate : public KillCamp {
public:
    using KillCamp::KillCamp;

    // Builds the camp, then takes the gate out of it ("No unit with token" without a gate).
    void start() override;
};

} // namespace brennix::world::quest::objective
