#pragma once

#include "Brennix/World/Quest/Objective/Map/VisitTile.h"

namespace brennix::world::quest::objective {

// Targets around the unit that the player's visit of the other kind marked, without defenders;
// the visitor dies as it arrives.
class VisitTileEclipseCultist : public VisitTile {
public:
    using VisitTile::VisitTile;

    // "No unit with token" when the marked unit is missing.
    void start() override;

protected:
    void onVisit(Unit& unit) override;

private:
    class TileSelector;
};

} // namespace brennix::world::quest::objective
