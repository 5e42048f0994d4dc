#include "Brennix/World/Effect/RevealEffect.h"

#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world {

void RevealEffect::affect(Tile& tile, const ModifierParameters& modifierParameters) const
{
    FERUN_ASSERT(modifierParameters.getSourcePlayer());
    Player& player = *modifierParameters.getSourcePlayer();
    player.setExplored(tile);
    player.setVisible(tile);
    player.setUpdated();
}

} // namespace brennix::world
