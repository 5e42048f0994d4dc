#pragma once

#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Condition/TileSelector.h"

#include <cstdint>
#include <vector>

namespace brennix::world::generator {

class PlayerStarterUnits;

// Where neutral groups may stand: free tiles inside the map's rim, on land, without a unit or
// a feature of the excluded categories, at least a minimum distance from every start tile.
// Tiles away from the map edge score higher.
class SpawnTileSelector : public CenterBiasedTileSelector {
public:
    SpawnTileSelector(World& world, const PlayerStarterUnits& starts, std::vector<FeatureCategory> excluded,
                      std::uint32_t minimumDistance)
        : CenterBiasedTileSelector(world), starts(starts), excluded(std::move(excluded)),
          minimumDistance(minimumDistance)
    {
        rescoringMasked = false;
    }

    bool isExcluded(const Tile& tile) const override;

private:
    const PlayerStarterUnits& starts;
    std::vector<FeatureCategory> excluded;
    std::uint32_t minimumDistance;
};

} // namespace brennix::world::generator
