#include "Brennix/World/Generator/OssurnTombs.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Generator/SiteTileSelector.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/World.h"

#include <algorithm>

namespace brennix::world::generator {

void OssurnTombs::generate()
{
    const Faction& faction = world.getFactionManager().get(brennix::faction::ossurns, true);
    // Seen by a player of the faction, which is in no manager and leaves with the step.
    Player viewer(world, &faction);
    SiteTileSelector selector(world, viewer, false);
    selector.initialize();
    std::uint32_t settlers = 0;
    world.getPlayerManager().forEach([&](const Player& player) {
        settlers += player.findFaction() == &faction ? 1 : 0;
    });
    std::uint32_t count = std::max(getRoundedCount("ossurnTombDensities"), settlers);
    while (count > 0) {
        Tile* tile = selector.select();
        if (tile == nullptr) {
            break;
        }
        placeFeature(*tile, "OssurnTomb");
        tiles.push_back(tile);
        --count;
    }
}

} // namespace brennix::world::generator
