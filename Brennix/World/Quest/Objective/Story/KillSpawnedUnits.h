#pragma once

#include "Brennix/World/Quest/Objective/Unit/SpawnedUnitsObjective.h"

namespace brennix::world::quest::objective {

// Neutral units of "unitType" appear near the player's cities at the start; the objective is
// reached when none of them is left alive, whoever killed them.
class KillSpawnedUnits : public SpawnedUnitsObjective {
public:
    using SpawnedUnitsObjective::SpawnedUnitsObjective;

    // Spawns the units for the neutral player (the quest's player recorded on them), then
    // starts listening.
    void start() override;

    void onMessage(const UnitKilledMessage& message) override;
    using SpawnedUnitsObjective::onMessage;
};

} // namespace brennix::world::quest::objective
