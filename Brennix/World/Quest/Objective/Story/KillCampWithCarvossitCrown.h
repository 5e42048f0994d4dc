#pragma once

#include "Brennix/World/Quest/Objective/Map/KillCamp.h"

namespace brennix::world::quest::objective {

// The camp is watched over by an invulnerable guardian (the player's token followed by
// "Morthavelsir") that is no camp unit and dies when the camp falls.
class KillCampWithCarvossitCrown : public KillCamp {
public:
    using KillCamp::KillCamp;

    // Builds the camp, then the guardian beside it (asserts "spawnedUnits.size() == 1").
    void start() override;
    // The guardian dies with the camp; one already gone is skipped.
    void complete() override;
};

} // namespace brennix::world::quest::objective
