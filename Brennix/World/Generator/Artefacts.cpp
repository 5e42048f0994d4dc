#include "Brennix/World/Generator/Artefacts.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Generator/LumveyGates.h"
#include "Brennix/World/Generator/OssurnTombs.h"
#include "Brennix/World/Generator/PlayerStarterUnits.h"
#include "Brennix/World/Generator/SpawnTileSelector.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecification.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>

namespace brennix::world::generator {

void Artefacts::generate()
{
    Player* neutral = world.getPlayerManager().findNeutral();
    FERUN_ASSERT(neutral);
    UnitTypeManager& types = world.getUnitTypeManager();
    const UnitType& enslaver = types.get(brennix::unit::enslaver, true);
    UnitSpecifications artefacts(world);
    for (const UnitType* type : types.getAll()) {
        if (type->hasTrait("Artefact") && type->getSpawnWeight() != 0) {
            UnitSpecification artefact(*type);
            artefact.setCapturable(true);
            artefacts.add(artefact);
        }
    }
    UnitSpawner artefactSpawner(*neutral, artefacts);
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
        // The selector judged the tiles before any guard stood on them.
        while (tile != nullptr && !artefactSpawner.isValidTile(*tile)) {
            tile = selector.select();
        }
        if (tile == nullptr) {
            break;
        }
        // One artefact type, each weighing 1.
        const Unit& artefact = artefactSpawner.spawnRandomlyOnTile(*tile);
        const ScaledGroup guards = ScaledGroup::scale(enslaver, starts.getDistanceToStartTiles(*tile));
        UnitSpecification guard(enslaver);
        guards.applyTo(guard);
        UnitSpecifications guardGroup(world);
        guardGroup.add(guard);
        UnitSpawner guardSpawner(*neutral, guardGroup);
        guardSpawner.homeTile = tile;
        guardSpawner.spawnOnTile(*tile);
        placements.push_back({tile, &artefact.getType(), guards});
    }
}

} // namespace brennix::world::generator
