#pragma once

#include "Brennix/World/Condition/SpawnLocationNearCityTileSelector.h"

namespace brennix::world::quest::objective {

// Where a quest puts a hostile camp or city: near the player's cities, on a tile the spawner
// may use that still has at least two building slots free for the player.
class CampTileSelector : public SpawnLocationNearCityTileSelector {
public:
    using SpawnLocationNearCityTileSelector::SpawnLocationNearCityTileSelector;

    bool isExcluded(const Tile& tile) const override;
};

} // namespace brennix::world::quest::objective
