#pragma once

#include "Brennix/World/Quest/Objective/Unit/SpawnedUnitsObjective.h"

namespace brennix::world::quest::objective {

// Neutral units of "unitType" that only the player may capture appear near its cities; the
// objective is reached when none is left uncaptured (a placed unit that leaves the world no
// longer needs capturing).
class RecoverUnit : public SpawnedUnitsObjective {
public:
    using SpawnedUnitsObjective::SpawnedUnitsObjective;

    void start() override;

    void onMessage(const UnitPlayerUpdatedMessage& message) override;
    using SpawnedUnitsObjective::onMessage;
};

} // namespace brennix::world::quest::objective
