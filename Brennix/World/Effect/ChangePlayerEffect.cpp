#include "Brennix/World/Effect/ChangePlayerEffect.h"

#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world {

void ChangePlayerEffect::affect(Unit& unit, const ModifierParameters& modifierParameters) const
{
    FERUN_ASSERT(modifierParameters.getSourcePlayer());
    Player* player = modifierParameters.getSourcePlayer();
    unit.setOwner(player);
    unit.setPlayer(player);
}

} // namespace brennix::world
