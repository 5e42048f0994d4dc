#pragma once

#include "Brennix/World/Condition/TileSelector.h"

namespace brennix::world {
class Player;
}

namespace brennix::world::generator {

// Where a tomb or a gate may stand, seen by a player of the faction that settles there: at
// least three tiles from the map edge, more than one free building slot, good yields (with the
// food yield for gates), neighbours that are land within one level (one exception allowed),
// and a special resource within two tiles. Tombs also avoid rivers.
class SiteTileSelector : public CenterBiasedTileSelector {
public:
    SiteTileSelector(World& world, Player& player, bool gates)
        : CenterBiasedTileSelector(world), player(player), gates(gates)
    {
        rescoringMasked = false;
    }

    bool isExcluded(const Tile& tile) const override;

private:
    Player& player;
    bool gates;
};

} // namespace brennix::world::generator
