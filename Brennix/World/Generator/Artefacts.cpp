#include "Brennix/World/Generator/Artefacts.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Generator/LumveyGates.h"
#include "Brennix/World/Generator/OssurnTombs.h"
#include "Brennix/World/Generator/PlayerStarterUnits.h"
#include "Brennix/World/Generator/SpawnTileSelector.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/UnitType.h"
#include "Brennix/World/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"

#include <algorithm>

namespace brennix::world::generator {

void Artefacts::generate()
{
    UnitTypeManager& types = world.getUnitTypeManager();
    const UnitType& enslaver = types.get(brennix::unit::enslaver, true);
    std::vector<const UnitType*> artefacts;
    for (const UnitType* type : types.getAll()) {
        if (type->hasTrait("Artefact") && type->getSpawnWeight() != 0) {
            artefacts.push_back(type);
        }
    }
    SpawnTileSelector selector(world, starts,
                               {FeatureCategory::Building, FeatureCategory::HolySite, FeatureCategory::HegemonRuins,
                                FeatureCategory::OssurnTomb, FeatureCategory::Resource, FeatureCategory::WireWeed},
                               9);
    selector.initialize();
    keepNeighborsFree(selector, tombs.getTiles());
    keepNeighborsFree(selector, gates.getTiles());
    const std::uint32_t count = std::max(getRoundedCount("artefactDensities"), 3u);
    for (std::uint32_t placed = 0; placed < count; ++placed) {
        Tile* tile = selector.select();
        if (tile == nullptr) {
            break;
        }
        // One artefact type, each weighing 1.
        const bool id = !artefacts.empty();
        FERUN_ASSERT(id);
        const auto drawn = ferun::core::Random::getInt(std::size_t(0), artefacts.size() - 1);
        const ScaledGroup guards = ScaledGroup::scale(enslaver, starts.getDistanceToStartTiles(*tile));
        placements.push_back({tile, artefacts[drawn], guards});
    }
}

} // namespace brennix::world::generator
