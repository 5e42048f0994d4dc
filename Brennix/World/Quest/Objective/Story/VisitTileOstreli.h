#pragma once

#include "Brennix/World/Quest/Objective/Map/VisitTile.h"

namespace brennix::world::quest::objective {

// On completion one visited tile, drawn at random, is marked with the player's token followed
// by "Ostreli", for later objectives to find.
class VisitTileOstreli : public VisitTile {
public:
    using VisitTile::VisitTile;

    void complete() override;
};

} // namespace brennix::world::quest::objective
