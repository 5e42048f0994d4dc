#include "Brennix/World/Quest/Objective/Story/KeepLumveyGateAlive.h"

#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::world::quest::objective {

void KeepLumveyGateAlive::start()
{
    UnitObjective::start();
    Unit& gate = getUnit();
    gate.getTraits().remove("Invulnerable");
    gate.setPlayer(&getPlayer());
}

} // namespace brennix::world::quest::objective
