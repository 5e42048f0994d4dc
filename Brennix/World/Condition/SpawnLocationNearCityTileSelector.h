#pragma once

#include "Brennix/World/Condition/TileSelector.h"

namespace brennix::world {

class UnitSpawner;

// Near one player's cities, on the tiles a spawner may use, and the emptier the surroundings the
// better: the score falls with the share of occupied tiles within two steps, so consecutive
// spawns of a quest spread over quiet ground rather than crowd an army.
class SpawnLocationNearCityTileSelector : public NearCityTileSelector {
public:
    SpawnLocationNearCityTileSelector(Player& player, const UnitSpawner& spawner);

    double getScore(const Tile& tile) const override;
    bool isExcluded(const Tile& tile) const override;

    const UnitSpawner& getSpawner() const { return spawner; }

private:
    const UnitSpawner& spawner;
};

} // namespace brennix::world
