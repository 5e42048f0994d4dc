#include "Brennix/World/Quest/Objective/Map/CampTileSelector.h"

#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Feature.h"

#include <cstdint>

namespace brennix::world::quest::objective {

bool CampTileSelector::isExcluded(const Tile& tile) const
{
    // An unsigned difference, as the slots are counted: more slots in use than the tile offers
    // reads as plenty.
    const std::uint32_t free = tile.getBuildingSlots(&getPlayer()) - tile.getUsedBuildingSlots();
    return free < 2 || SpawnLocationNearCityTileSelector::isExcluded(tile);
}

} // namespace brennix::world::quest::objective
