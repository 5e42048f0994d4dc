#include "Brennix/World/Generator/LumveyGates.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Generator/SiteTileSelector.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/XMLResource.h"

#include <algorithm>

namespace brennix::world::generator {

void LumveyGates::generate()
{
    const Faction& faction = world.getFactionManager().get(brennix::faction::oravi, true);
    // Seen by a player of the faction, which is in no manager and leaves with the step.
    Player viewer(world, &faction);
    SiteTileSelector selector(world, viewer, true);
    selector.initialize();
    std::uint32_t settlers = 0;
    world.getPlayerManager().forEach([&](const Player& player) {
        const Faction* own = player.findFaction();
        settlers += own != nullptr && own->ferun::core::XMLResource::getName() == brennix::faction::oravi ? 1 : 0;
    });
    std::uint32_t count = std::max(getRoundedCount("lumveyGateDensities"), settlers);
    Player* neutral = world.getPlayerManager().findNeutral();
    FERUN_ASSERT(neutral);
    while (count > 0) {
        Tile* tile = selector.select();
        if (tile == nullptr) {
            break;
        }
        placeUnit(*tile, brennix::unit::lumveyGate, *neutral);
        tiles.push_back(tile);
        --count;
    }
}

} // namespace brennix::world::generator
