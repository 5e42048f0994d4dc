#pragma once

#include "Brennix/World/Action/Unit/GenericUnitAbility.h"

namespace brennix::world::action {

// Looks again at ground the player has explored but no longer sees.
class VorlenGaze : public GenericUnitAbility {
public:
    using GenericUnitAbility::GenericUnitAbility;

    // Every valid explored tile out of the player's sight, in tile order.
    void addOrders(ai::OrderAgent& agent) override;
    // A quarter of the strategy's wish to explore around the tile, or of the allied share of
    // strength there where enemies are, whichever is larger.
    double getScore(const Tile* targetTile) const override;
};

class Tallowsight : public VorlenGaze {
public:
    using VorlenGaze::VorlenGaze;
};

} // namespace brennix::world::action
