#include "Brennix/World/Quest/Objective/Story/VisitTileOstreli.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/Random.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Feature.h"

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
