#pragma once

#include "Brennix/World/Quest/Objective/Map/VisitTile.h"

namespace brennix::world::quest::objective {

// On completion the unit that made the last visit is marked with the player's token followed by
// "Morthavelsir" and stunned.
class VisitTileMorthavelsir : public VisitTile {
public:
    using VisitTile::VisitTile;

    // The visitor is skipped when it is gone or no longer the player's (or after a load).
    void complete() override;
};

} // namespace brennix::world::quest::objective
