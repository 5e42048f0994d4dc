#include "Brennix/World/Generator/SpawnTileSelector.h"

#include "Brennix/World/Generator/PlayerStarterUnits.h"
#include "Brennix/World/Map/Tile.h"

namespace brennix::world::generator {

bool SpawnTileSelector::isExcluded(const Tile& tile) const
{
    // The spawnable test covers the rim, water, units, cities and the excluded categories.
    return !PlayerStarterUnits::isSpawnableTile(tile, excluded) ||
           starts.getDistanceToStartTiles(tile) < minimumDistance;
}

} // namespace brennix::world::generator
