#pragma once

#include "Brennix/World/Action/Unit/GenericUnitAbility.h"

namespace brennix::world::action {

// A strike from above on any unit the player sees and may attack, wherever it stands.
class OrbitalStrike : public GenericUnitAbility {
public:
    using GenericUnitAbility::GenericUnitAbility;

    // Every visible tile, in tile order, with a unit the player may attack on a tile the
    // strategy does not rule out.
    void addOrders(ai::OrderAgent& agent) override;
    // More for a fuller enemy unit, less for a neutral one, a far one or a weak striker; 0 when
    // the tile holds no unit.
    double getScore(const Tile* targetTile) const override;
};

class TheHalcyresVengeance : public OrbitalStrike {
public:
    using OrbitalStrike::OrbitalStrike;
};

} // namespace brennix::world::action
