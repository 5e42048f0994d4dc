#include "Brennix/World/Quest/Objective/VisitTileOstreli.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Tile.h"
#include "Ferun/Core/Random.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/City.h"
#include "Brennix/World/Feature.h"

namespace brennix::world::quest::objective {

void VisitTileOstreli::complete()
{
    const std::vector<Tile*>& visited = getVisitedTiles();
    if (!visited.empty()) {
        Tile* tile = visited[ferun::core::Random::getInt(std::size_t{0}, visited.size() - 1)];
        tile->setToken(getPlayer().getToken() + "Ostreli");
    }
    VisitTile::complete();
}

} // namespace brennix::world::quest::objective
