#pragma once

#include "Brennix/World/Quest/Objective/Map/DefendTile.h"

namespace brennix::world::quest::objective {

// Holds the player's entrance: the tile of the player's token followed by "Entrance".
class DefendTileWithEntrance : public DefendTile {
public:
    using DefendTile::DefendTile;

    // "No tile with token" when the player has no entrance.
    Tile* selectTile() const override;
};

} // namespace brennix::world::quest::objective
