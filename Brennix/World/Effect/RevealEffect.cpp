#include "Brennix/World/Effect/RevealEffect.h"

#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world {

void RevealEffect::affect(Tile& tile, const ModifierParameters& modifierParameters) const
{
    FERUN_ASSERT(modifierParameters.getSourcePlayer());
    Player& player = *modifierParameters.getSourcePlayer();
    setTileExplored(player, tile);
    setTileVisible(player, tile);
    markPlayerUpdated(player);
}

} // namespace brennix::world
