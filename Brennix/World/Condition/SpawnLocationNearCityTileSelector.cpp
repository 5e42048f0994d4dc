#include "Brennix/World/Condition/SpawnLocationNearCityTileSelector.h"

#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/UnitSpawner.h"

namespace brennix::world {

SpawnLocationNearCityTileSelector::SpawnLocationNearCityTileSelector(Player& player, const UnitSpawner& spawner)
    : NearCityTileSelector(player), spawner(spawner)
{
}

double SpawnLocationNearCityTileSelector::getScore(const Tile& tile) const
{
    const std::vector<Tile*>& near = tile.getNeighborsInRangeCached(2);
    std::size_t occupied = tile.getUnit() != nullptr ? 1 : 0;
    for (const Tile* other : near) {
        if (other != nullptr && other->getUnit() != nullptr) {
            ++occupied;
        }
    }
    const double share = static_cast<double>(occupied) / static_cast<double>(near.size() + 1);
    return NearCityTileSelector::getScore(tile) * (1.0 - share);
}

bool SpawnLocationNearCityTileSelector::isExcluded(const Tile& tile) const { return !spawner.isValidTile(tile); }

} // namespace brennix::world
